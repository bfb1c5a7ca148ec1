// Screen capture: the next rendered frame lands as a PNG in the writable
// folder, and the completion arrives on the main thread with the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
Texture* quarters() {
    Image image;
    image.width = image.height = 64;
    image.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &image.rgba[(y * 64 + x) * 4];
            p[0] = x < 32 ? 250 : 10;
            p[1] = y < 32 ? 200 : 30;
            p[2] = 90;
            p[3] = 255;
        }
    return Texture::createFromImage(image, "quarters");
}
}  // namespace

TEST(Capture, SavesTheNextFrameHeadlessAndReportsOnTheMainThread) {
    harness::Harness h;
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(quarters());
    sprite->setPosition(300, 200);
    sprite->setScale(3, 2);
    sprite->setRotation(30);
    scene->addChild(sprite);
    h.launchScene(scene);

    bool done = false, ok = false;
    std::string where;
    const auto mainThread = std::this_thread::get_id();
    Director::instance().captureNextFrame("photo.png", [&](bool success, const std::string& path) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        done = true;
        ok = success;
        where = path;
    });
    h.step();
    Image frame = Director::instance().snapshot();  // nothing moved: the same picture
    h.step();
    ASSERT_TRUE(done);
    ASSERT_TRUE(ok);
    EXPECT_EQ(where, h.dataFolder() + "/photo.png");
    auto saved = loadImage(where);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 960);
    EXPECT_EQ(saved->height, 640);
    EXPECT_EQ(saved->rgba, frame.rgba);
    auto captures = h.trace("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0]["ok"].get<bool>());
}

TEST(Capture, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
    harness::Harness h;
    h.launchScene(Scene::create());
    bool done = false, ok = true;
    Director::instance().captureNextFrame("no/such/folder/photo.png", [&](bool success, const std::string&) {
        done = true;
        ok = success;
    });
    h.step(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() + "/no/such/folder/photo.png"));
}
