/*
 * Builds a scene of plain named nodes at fixed places and starts it for each test that derives
 * from the fixture. The search paths go in first, then the scene is launched and run past its
 * opening, and only then is the probe pointer taken from the running scene. Tests hand over their
 * rows after that, so the layout built here is the same for every test.
 */
#include "ActivityProbe.h"

#include "app/AssetPaths.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "screens/LevelUp.h"

using engine::Node;
using engine::Vec2;

namespace {
// The position is the box's lower-left corner in the parent's space. A size of 0 makes a mere
// container.
Node* box(Node* parent, const std::string& name, Vec2 at, double size) {
    Node* n = Node::create();
    n->setName(name);
    n->setContentSize({size, size});
    n->setPosition(at);
    parent->addChild(n);
    return n;
}
}  // namespace

FrameConfig ActivityProbe::probeConfig(bool physics) {
    FrameConfig c;
    c.number = 3;
    c.chromeAtSetUp = physics;
    if (physics) c.handNudge = FrameConfig::HandNudge::Ease;
    c.trailAgainAfterRows = true;
    return c;
}

void ActivityProbe::buildScene() {
    Node* root = Node::create();
    root->setName("probe");
    addChild(root, 0);
    setLayoutRoot(root);
    box(root, "btn", {100, 300}, 40);
    box(root, "tool", {500, 100}, 40);
    box(root, "zone", {650, 250}, 100);
    Node* panel = box(root, "panel", {300, 200}, 0);
    panel->setScale(2);
    // With the panel's scale of 2, b1 spans 10 to 30 in panel units but 20 to 60 from the panel's
    // corner in design space.
    box(panel, "b1", {10, 10}, 20);
    for (const char* twin : {"twin1", "twin2"}) box(box(root, twin, {0, 0}, 0), "baby", {0, 0}, 10);
    box(box(root, "bar", {400, 600}, 0), "inner", {0, 0}, 10)->setScaleX(0);
    for (int n = 1; n <= 20; ++n) box(root, "toy" + std::to_string(n), toyAt(n), 30);
    auto* spark = engine::ParticleSystem::create("particles/moveParticle.plist");
    spark->setName("spark");
    root->addChild(spark);
    // Stopped here so that an active emitter later on can only mean that a row started it.
    spark->stop();
}

void ActivityProbe::beforeEnding() {
    ++endingHooks;
    popupsAtHook = popupsOn(this);
}

// Looks at direct children only.
int popupsOn(const Node* layer) {
    int popups = 0;
    for (const auto& child : layer->children())
        if (dynamic_cast<LevelUp*>(child.get())) ++popups;
    return popups;
}

void ProbeTest::SetUp() {
    addGameSearchPaths(engine::Director::instance().files());
    h.launchScene(createPlainActivityScene<ActivityProbe>());
    h.wait(0.6);
    probe = dynamic_cast<ActivityProbe*>(engine::Director::instance().runningScene()->children().front().get());
    ASSERT_NE(probe, nullptr);
}

void ProbeTest::TearDown() {
    for (const auto& problem : h.assetProblems()) ADD_FAILURE() << problem;
}

engine::Vec2 ProbeTest::centre(const std::string& path) const {
    return n(path)->worldBoundingBox().center();
}
