// The mother's check-up played as a child would: every step on schedule,
// drags that miss flying home, steps that are not armed ignoring touches,
// the frame's buttons and the interstitial during play.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "activities/checkup/GamePlaySceneLevel1.h"
#include "app/AssetPaths.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"
#include "screens/LevelUp.h"

using activity_test::ActivityPlay;
using activity_test::Take;
using engine::Vec2;

namespace {
// One frame at 30 frames a second, used as the slack when a cue's recorded time is compared with
// its nominal one.
constexpr double kFrame = 1.0 / 30;

// gtest builds a new fixture for every TEST_F, so each test starts its own play. `h` is bound to
// the harness inside `p`, so `p` has to stay declared first.
struct CheckupTest : ::testing::Test {
    ActivityPlay p{1};
    harness::Harness& h = p.h();

    GamePlaySceneLevel1* scene() const { return p.scene<GamePlaySceneLevel1>(); }

    // Waits until the step is armed (bounded), as a child waits for the hint.
    void waitArmed(int step) { ASSERT_TRUE(p.waitArmed(step, 0, 30)) << "step " << step << " never armed"; }

    // Waits before touching, so the pace comes from the scene and not from the test. The assertion
    // in waitArmed ends only that helper; after a failure the touch is still sent.
    void play(int step, const std::string& node, const std::string& zone) {
        waitArmed(step);
        if (zone.empty())
            h.tap(node);
        else
            h.drag(node, zone, 0.5);
    }

    // When the step was taken, or a negative time when it never was.
    double takenAt(int step) const {
        // The first take of the step wins if it was taken more than once.
        for (const Take& t : p.takes())
            if (t.step == step) return t.t;
        // Play time starts at 0, so a negative value cannot be mistaken for a real moment; callers
        // check for it before adding offsets.
        return -1;
    }
};

// One step of the script: what to touch, where to take it, and the cues that must follow. With
// step 2 taken at time T, the clock loop must start at T + 0.3 and the praise must come at T +
// 7.3.
struct StepCase {
    int step;
    const char* node;
    const char* zone;                                      // empty: a tap
    std::vector<std::pair<double, std::string>> expected;  // offsets from the moment the step is taken
};

// Built once and handed out by reference. The rows stand in playing order because the test plays
// them from top to bottom.
const std::vector<StepCase>& checkupScript() {
    static const std::vector<StepCase> cases = {
        {1, "btn1", "", {{0.3, "anim bpIn"}}},
        {2,
         "bpItem",
         "",
         {{0.3, "anim bpCheck"},
          {0.3, "loop sounds/clock.mp3"},
          {7.3, "praise"},
          {8.3, "anim bpOut"},
          {10.3, "anim careemBlink"}}},
        {3,
         "careem",
         "dummy1",
         {{0.5, "anim careemMove"}, {0.5, "loop sounds/tool/drop.mp3"}, {5.5, "praise"}, {6.5, "anim blink"}}},
        {4,
         "xray",
         "dummy1",
         {{0.5, "anim move"}, {0.5, "once sounds/tool/drag.mp3"}, {1.5, "anim machineIn"}, {2.5, "praise"}}},
        {5,
         "xray",
         "",
         {{0.3, "anim baby"},
          {0.3, "loop sounds/scanner.mp3"},
          {5.8, "praise"},
          {6.8, "anim machineOut"},
          {8.8, "anim meterBlink"}}},
        {6,
         "thermometer",
         "dummy1",
         {{0.5, "anim meterMove"}, {0.5, "once sounds/tool/drag.mp3"}, {1.5, "anim meter"}, {5.0, "praise"}}},
        {7,
         "boxUpper",
         "",
         {{0.3, "anim capOut"}, {0.3, "once sounds/tool/drag.mp3"}, {1.8, "praise"}, {2.8, "anim pil1"}}},
        {8,
         "pil1",
         "dummy2",
         {{0.5, "anim pilMove1"}, {0.5, "once sounds/tool/eating.mp3"}, {2.0, "praise"}, {3.0, "anim pil2"}}},
        {9,
         "pil2",
         "dummy2",
         {{0.5, "anim pilMove2"}, {0.5, "once sounds/tool/eating.mp3"}, {2.0, "praise"}, {3.0, "anim glassblink"}}},
        {10,
         "glass",
         "dummy2",
         {{0.5, "anim glassMove"},
          {0.5, "loop sounds/tool/drink.mp3"},
          {4.5, "praise"},
          {6.5, "once sounds/star-particles-2.mp3"},
          {6.5, "once sounds/congratulation.mp3"}}},
    };
    return cases;
}
}  // namespace

// The activity is played to its end first and the cues are looked up in the recorded events
// afterwards, so the checks cannot disturb the timing.
TEST_F(CheckupTest, TenStepsPlayOnScheduleToThePopup) {
    // Stops just short of the voice line at 2 s, when step 1 must still be closed.
    h.wait(1.9);
    EXPECT_FALSE(scene()->isArmed(1)) << "the opening voice comes first";
    for (const StepCase& c : checkupScript()) play(c.step, c.node, c.zone);
    // Long enough for the last cues, 6.5 s after the glass is taken, and for the popup that
    // follows them.
    h.wait(10);

    // The opening: the voice line at 2 s, step 1 armed with it.
    ASSERT_FALSE(p.events().empty());
    // The extra 1e-6 absorbs floating-point rounding when the cue lands exactly one frame off.
    EXPECT_NEAR(h.trace("effect").front()["t"].get<double>(), 2.0, kFrame + 1e-6);
    EXPECT_EQ(h.trace("effect").front()["file"], "sounds/startBabyww.mp3");

    for (const StepCase& c : checkupScript()) {
        const double taken = takenAt(c.step);
        ASSERT_GE(taken, 0) << "step " << c.step << " was never taken";
        // Offsets count from the recorded take, so a delay in one step does not shift the
        // expectations of the next.
        for (auto& [offset, what] : c.expected)
            EXPECT_TRUE(p.happened(what, taken + offset))
                << "step " << c.step << ": \"" << what << "\" expected at +" << offset << " s";
    }
    // Every looping tool sound ended with its praise cue.
    EXPECT_TRUE(engine::Director::instance().audio().loopingEffects().empty());
    bool popup = false;
    // The popup is recognised by its type among the scene's direct children.
    for (auto& child : scene()->children()) popup |= dynamic_cast<LevelUp*>(child.get()) != nullptr;
    EXPECT_TRUE(popup);
    EXPECT_DOUBLE_EQ(FrameProbe(scene()).homeButton()->scaleX(), 0.0);
    EXPECT_DOUBLE_EQ(FrameProbe(scene()).nextButton()->scaleX(), 0.0);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(h.assetProblems().empty()) << h.assetProblems().front();

    // The buttons are scaled to 0: a tap where they were does nothing.
    const auto switches = h.trace("switch").size();
    h.tap(Vec2{30, 97});
    h.tap(Vec2{30, 160});
    // Longer than the half second the home button takes to leave, so a switch set off by these
    // taps would already be in the trace.
    h.wait(0.6);
    EXPECT_EQ(h.trace("switch").size(), switches);
}

// Touches steps 2 and 3 while only step 1 is open, and expects no sound, no drag and no change to
// step 1.
TEST_F(CheckupTest, StepsThatAreNotArmedIgnoreTouches) {
    h.wait(2.5);
    ASSERT_TRUE(scene()->isArmed(1));
    const auto before = h.trace("effect").size();
    h.tap("bpItem");                  // step 2 is not armed yet
    h.drag("careem", "dummy1", 0.5);  // nor is step 3
    EXPECT_EQ(h.trace("effect").size(), before) << "not even the selection sound";
    EXPECT_TRUE(scene()->isArmed(1));
    EXPECT_FALSE(FrameProbe(scene()).isDragging(3));
}

TEST_F(CheckupTest, ADragLetGoOutsideItsZoneFliesHomeAndReplaysItsHint) {
    play(1, "btn1", "");
    play(2, "bpItem", "");
    waitArmed(3);
    auto* main = scene()->timeline("main");
    h.down("careem");
    // Holding the item parks the main timeline on a fixed frame, so the blinking hint does not run
    // under the finger.
    EXPECT_EQ(main->currentFrame(), 395);
    EXPECT_FALSE(main->isPlaying());
    auto* hand = scene()->handPointer();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->position().x, 596, 3);
    EXPECT_NEAR(hand->position().y, 268, 6);
    // A point away from dummy1, so the release counts as a miss.
    h.move(Vec2{200, 500});
    h.up(Vec2{200, 500});
    engine::Node* careem = h.findNode("careem");
    h.wait(0.2);
    EXPECT_NEAR(careem->position().x, 561, 1e-6);
    EXPECT_NEAR(careem->position().y, 162, 1e-6);
    // The default passed to getBool is the opposite of the expected value here and below, so a key
    // that was never set fails the check.
    EXPECT_FALSE(h.settings().getBool("touchState", true)) << "closed until the hint is back";
    h.wait(0.2);
    EXPECT_EQ(main->currentAnimation(), "careemBlink");
    EXPECT_TRUE(main->isLooping());
    EXPECT_TRUE(h.settings().getBool("touchState", false));
    EXPECT_TRUE(scene()->isArmed(3)) << "the child can try again";
    // The same drag as in the script, now ending in the zone; taking the step disarms it.
    h.drag("careem", "dummy1", 0.5);
    EXPECT_FALSE(scene()->isArmed(3));
}

TEST_F(CheckupTest, HomeLeavesHalfASecondLaterAndTheTapStillReachesTheScene) {
    h.wait(2.5);
    h.tap("home");
    // The single entry is the launch of this scene.
    EXPECT_TRUE(h.trace("switch").size() == 1) << "not yet";
    // The scene saw the touch too: the finger trail went to the home button.
    EXPECT_NEAR(scene()->trail()->position().x, 30, 1.0);
    h.wait(0.5);
    auto switches = h.trace("switch");
    // Must be fatal, because the next line reads the second entry.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1]["name"], "MainMenu");
    EXPECT_EQ(h.settings().getInt("HandPointerPosition", 0), 2);
}

TEST_F(CheckupTest, NextGoesToTheDiaperChangeWhenThereIsOne) {
    h.wait(2.5);
    h.tap("next");
    h.wait(0.6);
    // The expected result depends on whether activity 2 has a scene: either it is running, or this
    // scene stays and the log says there is nothing to go to.
    if (hasActivityScene(2)) {
        EXPECT_EQ(h.runningLayerClass(), "GamePlaySceneDiper");
    } else {
        EXPECT_EQ(h.runningLayerClass(), "GamePlaySceneLevel1");
        bool logged = false;
        for (auto& l : h.logLines()) logged |= l.text.find("no activity 2") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

// Runs the first five steps twice, without and with an ad loaded. It uses a plain TEST because the
// preset has to be in the options before each harness is built.
TEST(CheckupInterstitial, DuringPlayOnlyWhenTheHostHasOneLoaded) {
    for (int loaded : {0, 1}) {
        harness::Options o;
        o.presets.push_back({"interAdLoaded", loaded});
        harness::Harness run(o);
        // The search paths must be in place before the scene is created, since it looks up its
        // assets then.
        addGameSearchPaths(engine::Director::instance().files());
        run.launchScene(GamePlaySceneLevel1::createScene());
        auto* s =
            dynamic_cast<GamePlaySceneLevel1*>(engine::Director::instance().runningScene()->children().front().get());
        auto waitArmed = [&](int step) {
            // At most 900 steps, 30 s at 30 frames a second, so a step that never arms cannot hang
            // the test.
            for (int i = 0; i < 900 && !s->isArmed(step); ++i) run.step();
        };
        // Entry 0 is a filler, so both arrays can be indexed by step number.
        const char* nodes[] = {"", "btn1", "bpItem", "careem", "xray"};
        const char* zones[] = {"", "", "", "dummy1", "dummy1"};
        for (int step = 1; step <= 4; ++step) {
            waitArmed(step);
            // An empty zone string has the terminator as its first character, which selects the
            // tap.
            zones[step][0] ? run.drag(nodes[step], zones[step]) : run.tap(nodes[step]);
        }
        waitArmed(5);
        run.tap("xray");
        run.wait(5.8);  // the praise cue, then showInterAd
        // One more frame lets a cue falling right at the end of the wait run before the cover is
        // checked.
        run.step();
        EXPECT_EQ(s->adCover()->isVisible(), loaded == 1) << "interAdLoaded " << loaded;
        // Touches are closed exactly while the cover is up: false with an ad loaded, true without.
        EXPECT_EQ(run.settings().getBool("touchState", true), loaded != 1);
        // By now the cover has to be gone in both rounds and touches open again.
        run.wait(1.8);
        EXPECT_FALSE(s->adCover()->isVisible());
        EXPECT_TRUE(run.settings().getBool("touchState", false));
        int loadAds = 0;
        for (auto& e : run.trace("host"))
            if (e["method"] == "loadAd") ++loadAds;
        // One from the set-up; the wait screen asks again only with an ad loaded.
        EXPECT_EQ(loadAds, loaded == 1 ? 2 : 1) << "interAdLoaded " << loaded;
    }
}
