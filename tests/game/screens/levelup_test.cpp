// The level-complete popup: deaf and silent while the reward plays, then
// home, replay and next, hidden buttons dead.
#include "screens/LevelUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "activities/ActivitySequence.h"
#include "app/AssetPaths.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {
// A harness launched on a bare scene with one popup in it. The reward starts in the constructor,
// right after the launch, so the waits in the tests count from its beginning.
struct Popup {
    harness::Harness h;
    LevelUp* popup = nullptr;
    explicit Popup(int number) {
        addGameSearchPaths(engine::Director::instance().files());
        auto* scene = engine::Scene::create();
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        popup = LevelUp::createLevelUp(nullptr, layer, number);
        layer->addChild(popup, 32);
        h.launchScene(scene);
        popup->showLevel();
    }
    int selectionSounds() const {
        int n = 0;
        for (auto& e : h.trace("effect"))
            if (e["file"] == "sounds/selection.mp3") ++n;
        return n;
    }
    // The launch of the test's own scene is the first switch in the trace, so a single entry means
    // the popup led nowhere. With more, the last one is where it went.
    std::string switchedTo() const {
        auto switches = h.trace("switch");
        return switches.size() > 1 ? switches.back()["name"].get<std::string>() : "";
    }
};
}  // namespace

TEST(LevelUp, IgnoresTapsWhileTheRewardPlays) {
    Popup p(1);
    p.h.wait(1.40);
    p.h.tap("home");  // the tap lands at 1.40 s and its release a step later
    EXPECT_FALSE(p.popup->isReady());
    EXPECT_EQ(p.selectionSounds(), 0);
    EXPECT_EQ(p.switchedTo(), "");
    // The congratulation comes 0.48 s in; the buttons wake at 1.48 s.
    auto effects = p.h.trace("effect");
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front()["file"], "sounds/congratulation.mp3");
    EXPECT_NEAR(effects.front()["t"].get<double>(), 0.48, 1.0 / 30 + 1e-6);
    // With a step of 1/30 s the tap ended near 1.43 s, so 0.1 s more ends near 1.53 s, just past
    // the 1.48 s at which the buttons wake.
    p.h.wait(0.1);
    EXPECT_TRUE(p.popup->isReady());
    EXPECT_TRUE(p.h.assetProblems().empty()) << p.h.assetProblems().front();
}

TEST(LevelUp, ButtonsOnceReady) {
    struct Case {
        const char* button;
        int number;
        bool hidden;
        std::string expectedScene;  // "" = stays
        int handPointer;            // -1: not written
    };
    const bool hasDiaper = hasActivityScene(2);
    // Home writes the activity's own number to "HandPointerPosition", so activity 2 leaves 2;
    // replay and next do not write the key, and the default of -1 comes back. A hidden button and
    // a point beside the buttons end alike: the sound plays and nothing else happens.
    const Case cases[] = {
        {"home", 1, false, "MainMenu", 1},
        {"home", 2, false, "MainMenu", 2},
        {"replay", 1, false, "GamePlaySceneLevel1", -1},
        {"next", 1, false, hasDiaper ? "GamePlaySceneDiper" : "", -1},
        {"next", 1, true, "", -1},
        {"home", 1, true, "", -1},
        {"480,600", 1, false, "", -1},  // outside every button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " of activity " + std::to_string(c.number) +
                     (c.hidden ? " (hidden)" : ""));
        Popup p(c.number);
        p.h.wait(1.6);
        if (c.hidden) p.h.findNode(c.button)->setVisible(false);
        std::string target = c.button;
        p.h.tap(target);
        p.h.wait(0.1);
        EXPECT_EQ(p.selectionSounds(), 1) << "every tap once ready";
        EXPECT_EQ(p.switchedTo(), c.expectedScene);
        EXPECT_EQ(p.h.settings().getInt("HandPointerPosition", -1), c.handPointer);
    }
}

TEST(LevelUp, NextToAnActivityNotBuiltYetKeepsThePopupAlive) {
    // The search stops at the first number without a scene and the popup gets the one before it,
    // so next asks for exactly the gap: with 2 and 3 present and 4 absent, the popup stands for 3.
    int missing = 2;
    while (hasActivityScene(missing)) ++missing;
    Popup p(missing - 1);
    p.h.wait(1.6);
    p.h.tap("next");
    p.h.wait(0.6);
    EXPECT_EQ(p.switchedTo(), "");
    bool logged = false;
    for (auto& l : p.h.logLines()) logged |= l.text == "no activity " + std::to_string(missing) + " to run";
    EXPECT_TRUE(logged);
    p.h.tap("home");  // the buttons still answer
    p.h.wait(0.6);
    EXPECT_EQ(p.switchedTo(), "MainMenu");
}

TEST(LevelUp, AllOfItDrawsAboveTheActivityWhateverItsZOrders) {
    Popup p(1);
    auto* loud = engine::Node::create();
    loud->setName("activityNode");
    loud->setGlobalZ(5);  // above what the popup's parts have of their own
    p.popup->parent()->addChild(loud, 100);
    p.h.wait(1.6);
    const auto order = engine::Director::instance().drawOrder();
    const auto at = std::find(order.begin(), order.end(), loud);
    ASSERT_NE(at, order.end());
    for (auto n = at + 1; n != order.end(); ++n) {
        // Climbs the parents until it meets the popup or runs out; a null here means the node lies
        // outside the popup and fails the check.
        engine::Node* up = *n;
        while (up && up != p.popup) up = up->parent();
        EXPECT_EQ(up, p.popup) << (*n)->name() << " of the activity draws above it";
    }
    // The distance counts the activity's node too, so more than 10 means at least ten nodes follow
    // it. Without this check the loop above could pass with nothing to look at.
    EXPECT_GT(order.end() - at, 10) << "the popup's buttons, panel and hearts come after it";
}
