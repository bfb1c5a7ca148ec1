#pragma once
// A small activity built by hand for the frame's own tests: plain nodes with
// known boxes instead of a layout, and rows a test hands it after launch.
//
//   "btn"        40 x 40 at (100, 300)          "tool"  40 x 40 at (500, 100)
//   "zone"       100 x 100 at (650, 250)        "spark" a stopped emitter
//   "panel"      at (300, 200), scale 2, with "b1" 20 x 20 at (10, 10) in it
//   "twin1", "twin2", each with a child "baby"; "bar" with "inner"
//   "toy1" ... "toy20"  30 x 30 along y = 520 from x = 60
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"
#include "desktop/harness/Harness.h"

class ActivityProbe : public ActivityFrame {
public:
    static FrameConfig probeConfig(bool physics);
    explicit ActivityProbe(bool physics = false) : ActivityFrame(probeConfig(physics)) {}
    bool init() override { return initFrame(); }
    const char* typeName() const override { return "ActivityProbe"; }

    void use(std::vector<StepRow> rows) { setSteps(std::move(rows)); }
    using ActivityFrame::layoutRoot;
    using ActivityFrame::registerTimeline;
    using ActivityFrame::sceneTouchBegan;

    static engine::Vec2 toyAt(int n) { return {60.0 + 40 * (n - 1), 520}; }
    int endingHooks = 0;
    int popupsAtHook = -1;  // level-complete popups on the layer when the hook ran

protected:
    void buildScene() override;
    Script openingScript() override { return {}; }
    void beforeEnding() override;
};

// The physics variant, made by the physics scene factory.
class PhysicsProbe : public ActivityProbe {
public:
    PhysicsProbe() : ActivityProbe(true) {}
    bool init(engine::PhysicsWorld* world) { return initFrame(world); }
    const char* typeName() const override { return "PhysicsProbe"; }
};

// Count of the level-complete popups among a layer's children.
int popupsOn(const engine::Node* layer);

// A fresh game with the probe running (its opening over), failing the test
// on any asset problem; n() and centre() find its nodes by path.
struct ProbeTest : ::testing::Test {
    std::unique_ptr<harness::Harness> harnessRun = std::make_unique<harness::Harness>();
    harness::Harness& h = *harnessRun;
    ActivityProbe* probe = nullptr;

    void SetUp() override;
    void TearDown() override;
    engine::Node* n(const std::string& path) const { return probe->findNode(path); }
    engine::Vec2 centre(const std::string& path) const;
};
