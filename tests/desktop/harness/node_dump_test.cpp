// The node dump: the fields tools read, in design space.
#include <gtest/gtest.h>

#include "TinyScene.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/NodeDump.h"
#include "engine/actions/Shorthands.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {

// Every byte is 255, which makes the picture white and fully opaque at four bytes a pixel. The
// width and height become the sprite's own size, the w and h that the dump shows.
engine::Sprite* pictureOf(int w, int h, const std::string& key) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
    return engine::Sprite::createWithTexture(engine::Texture::createFromImage(std::move(image), key));
}

// Members are built in the order they are declared: the harness first, then the scene, then the
// layer taken from that scene. Keep that order. The scene is not launched here, so each test hangs
// its nodes on the layer first and launches afterwards.
class NodeDump : public ::testing::Test {
protected:
    harness::Harness h;
    engine::Scene* scene = harness_test::sceneOf("DumpLayer");
    engine::Node* layer = scene->children().front().get();
};

TEST_F(NodeDump, ASpriteUnderATransformedParentHasItsBoxInDesignSpace) {
    engine::Node* parent = engine::Node::create();
    parent->setName("parent");
    parent->setPosition(100, 50);
    parent->setScale(2, 3);
    layer->addChild(parent);
    engine::Sprite* sprite = pictureOf(20, 10, "probe.png");
    sprite->setName("sprite");
    sprite->setPosition(10, 20);
    sprite->setRotation(90);
    sprite->setLocalZ(4);
    sprite->setGlobalZ(1.5);
    sprite->setOpacity(128);
    // Hidden on purpose: a dump must describe a node that is not drawn just as fully, box
    // included.
    sprite->setVisible(false);
    // An endless wait changes nothing about the sprite but keeps exactly one action running for
    // the "actions" count.
    sprite->runAction(engine::forever(engine::wait(1)));
    parent->addChild(sprite);
    h.launchScene(scene);

    const auto dump = harness::dumpNode(*sprite);
    // Rotated a quarter turn about its centre (10, 20): 10 wide, 20 high in
    // the parent, then scaled 2 x 3 and moved by (100, 50).
    const double box[] = {110, 80, 20, 60};
    // In the parent the turned box starts at 10 - 5 = 5 and 20 - 10 = 10. That gives x = 100 + 2 *
    // 5 = 110 and y = 50 + 3 * 10 = 80, with a size of 2 * 10 = 20 by 3 * 20 = 60. The rotation
    // brings rounding, hence the tolerance.
    ASSERT_EQ(dump["bbox"].size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(dump["bbox"][i].get<double>(), box[i], 1e-9) << i;
    EXPECT_EQ(dump["name"], "sprite");
    EXPECT_EQ(dump["type"], "Sprite");
    EXPECT_EQ(dump["tex"], sprite->textureName());
    EXPECT_EQ(dump["x"], 10.0);
    EXPECT_EQ(dump["y"], 20.0);
    EXPECT_EQ(dump["ax"], 0.5);
    EXPECT_EQ(dump["ay"], 0.5);
    EXPECT_EQ(dump["sx"], 1.0);
    EXPECT_EQ(dump["sy"], 1.0);
    EXPECT_EQ(dump["rot"], 90.0);
    // Unlike the box, w and h are the sprite's own size, before its rotation and the parent's
    // scale.
    EXPECT_EQ(dump["w"], 20.0);
    EXPECT_EQ(dump["h"], 10.0);
    EXPECT_EQ(dump["z"], 4);
    EXPECT_EQ(dump["gz"], 1.5);
    EXPECT_EQ(dump["visible"], false);
    EXPECT_EQ(dump["opacity"], 128);
    EXPECT_EQ(dump["actions"], 1);
    EXPECT_FALSE(dump.contains("timeline"));
    EXPECT_FALSE(dump.contains("particle"));
    EXPECT_EQ(dump["children"], nlohmann::ordered_json::array());

    // The fields come in the documented order.
    const std::vector<std::string> order = {"name", "type", "tex", "x", "y",  "ax",      "ay",      "sx",   "sy",
                                            "rot",  "w",    "h",   "z", "gz", "visible", "opacity", "bbox", "actions"};
    // An ordered_json walks its keys in the order they were added. Only as many as the list names
    // are collected, so whatever follows "actions" is left open.
    std::vector<std::string> keys;
    for (auto it = dump.begin(); it != dump.end() && keys.size() < order.size(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, order);

    // The running scene's dump holds the same node at the same place.
    const auto tree = h.dump();
    // The three steps down are layer, parent and sprite.
    EXPECT_EQ(tree["children"][0]["children"][0]["children"][0]["bbox"], dump["bbox"]);
}

TEST_F(NodeDump, ATimelineAndAParticleSystemShowTheirState) {
    engine::Node* node = engine::Node::create();
    node->setName("animated");
    layer->addChild(node);
    // Without any data the timeline has nothing to play, hence the empty name, frame 0 and both
    // flags false below.
    auto* timeline = engine::Timeline::create(nullptr);
    node->runAction(timeline);
    engine::ParticleSystem* particles = engine::ParticleSystem::createWithConfig(engine::ParticleConfig{});
    particles->setName("sparks");
    layer->addChild(particles);
    h.launchScene(scene);

    const auto animated = harness::dumpNode(*node);
    EXPECT_FALSE(animated.contains("tex"));
    ASSERT_TRUE(animated.contains("timeline"));
    EXPECT_EQ(animated["timeline"],
              nlohmann::ordered_json({{"anim", ""}, {"frame", 0}, {"playing", false}, {"loop", false}}));
    // The timeline was started with runAction, so it also counts as the node's one action.
    EXPECT_EQ(animated["actions"], 1);

    const auto sparks = harness::dumpNode(*particles);
    ASSERT_TRUE(sparks.contains("particle"));
    // Compared with the live object, because the default configuration decides whether the system
    // is active.
    EXPECT_EQ(sparks["particle"]["active"], particles->isActive());
    EXPECT_EQ(sparks["type"], "Particle");
}

TEST(NodeDumpWithoutScene, IsNull) {
    harness::Harness h;
    // Before a launch the dump is a JSON null, not an empty object.
    EXPECT_TRUE(h.dump().is_null());
}

}  // namespace
