// The meal played as a child would: every step on schedule to the popup,
// nothing before the jug's hint, tools let go early flying home, the knife
// and the spoon counting their cuts and trips, the machine's tap, and the
// frame's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "activities/feeding/GamePlaySceneEating.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"

using activity_test::ActivityPlay;
using activity_test::Take;
using engine::Vec2;
using S = GamePlaySceneEating;

namespace {
// Slack of a thirtieth of a second around a cue: added to a wait so that a cue due exactly at its
// end has run, subtracted to look just before one.
constexpr double kFrame = 1.0 / 30;
const char* const kPouring = "sounds/tool/pouring-liquid.mp3";

// Every test starts a new play of activity 5. The harness reference points into that play, so p
// must stay declared above h, since members are initialised in declaration order.
struct EatingTest : ::testing::Test {
    ActivityPlay p{5};
    harness::Harness& h = p.h();

    S* scene() const { return p.scene<S>(); }
    engine::Timeline* timeline(const char* name) const { return scene()->timeline(name); }

    // Gives the time of the first "ready" trace entry of this scene, or -1 when there is none. The
    // opening and idle cues are measured from it, while the cues of a step are measured from its
    // take.
    double readyAt() const {
        for (auto& e : h.trace("ready"))
            if (e["name"] == "GamePlaySceneEating") return e["t"].get<double>();
        return -1;
    }
    // When the step (its item) was taken, or a negative time when it never was.
    double takenAt(int step, int item = 0) const {
        // The first matching take wins, so a step that repeats must be asked for by its item: cuts
        // and spoon trips count from 1, the other steps use item 0.
        for (const Take& t : p.takes())
            if (t.step == step && t.item == item) return t.t;
        return -1;
    }
    // Compares the whole file path with the sounds looping at this moment, so it tells what plays
    // now and not what has played before.
    bool looping(const std::string& file) const {
        for (auto& f : engine::Director::instance().audio().loopingEffects())
            if (f.file == file) return true;
        return false;
    }
    // Runs until `seconds` after the moment `since`.
    void waitUntil(double since, double seconds) {
        while (h.time() < since + seconds - 1e-6) h.step();
    }
};

// What one take must lead to. Each expected text has the form the recorded events use: a timeline
// and its animation, "loop" or "once" and a sound file, or a bare "praise" or "popup".
struct StepCase {
    int step;
    int item;
    std::vector<std::pair<double, std::string>> expected;  // offsets from the moment the step is taken
};

// Builds the expected cues in the order of the meal. All offsets of a case count from its own take
// and not from the cue before: the jug's praise comes at 6 s and the sugar's hint at 7.5 s, which
// is 1.5 s after the praise.
std::vector<StepCase> mealSchedule() {
    std::vector<StepCase> cases = {
        {S::kJug,
         0,
         {{0.5, "anim jugMove"}, {0.5, std::string("loop ") + kPouring}, {6, "praise"}, {7.5, "anim suger"}}},
        {S::kSugar,
         0,
         {{0.5, "anim sugerMove"}, {0.5, "loop sounds/tool/suger-pouring.mp3"}, {4, "praise"}, {5.5, "anim cerelac"}}},
        {S::kCereal,
         0,
         {{0.5, "anim cerelacMove"}, {0.5, "loop sounds/tool/suger-pouring.mp3"}, {6, "praise"}, {7.5, "anim spoon"}}},
        {S::kSpoon,
         0,
         {{0.5, "anim spoonMove"},
          {0.5, "loop sounds/tool/mixtur-pouring.mp3"},
          {6.5, "praise"},
          {8, "anim bowlOut"},
          {9, "fruits fruitIn1"},
          {10, "anim knife"}}},
    };
    // Each cut is a case of its own, with the fruit's number as the item and as part of the
    // animation name: the second cut expects "fruits fruit2" at 2.2 s.
    for (int fruit = 1; fruit <= S::kFruits; ++fruit) {
        StepCase c{S::kKnife,
                   fruit,
                   {{0.2, "anim knifeMove"},
                    {0.2, "loop sounds/tool/knife.mp3"},
                    {2.2, "fruits fruit" + std::to_string(fruit)},
                    {4.2, "praise"}}};
        // A cut with fruit still to come brings in the next one and then the knife's hint, so the
        // first cut expects "fruits fruitIn2" at 5.2 s and "anim knife" at 6.7 s.
        if (fruit < S::kFruits) {
            c.expected.push_back({5.2, "fruits fruitIn" + std::to_string(fruit + 1)});
            c.expected.push_back({6.7, "anim knife"});
        } else {
            // The last cut has no next fruit: knife and fruit go out together at 5.7 s, then the
            // jug comes in and the hand's hint for the tray follows at 8.7 s.
            c.expected.insert(
                c.expected.end(),
                {{5.7, "anim knifeOut"}, {5.7, "fruits fruitOut"}, {7.2, "fruits jugIn"}, {8.7, "fruits hand1"}});
        }
        cases.push_back(c);
    }
    cases.push_back(
        {S::kTray, 0, {{0.5, "fruits trayMove"}, {4, "praise"}, {5.5, "fruits milkIn"}, {6.5, "fruits milkBlink"}}});
    // No hint is listed after this praise, because the hand for the machine is already shown by
    // then; the machine's own test checks it.
    cases.push_back(
        {S::kMilkBox, 0, {{0.5, "fruits milkMove"}, {0.5, std::string("loop ") + kPouring}, {6, "praise"}}});
    cases.push_back({S::kMachine, 0, {{0.3, "fruits machine"}, {6.8, "praise"}, {8.3, "fruits hand2"}}});
    cases.push_back({S::kShakeJug,
                     0,
                     {{0.5, "fruits shake"},
                      {0.5, "loop sounds/tool/mixtur-pouring.mp3"},
                      {7.5, "praise"},
                      {9, "fruits shakeOut"},
                      {10.5, "eat eatIn"},
                      {12, "eat spoonBlink"}}});
    // A trip starts its animation and sound on the take itself, without the half second of the
    // other dragged tools. Before the last trip the next hint falls together with the praise at 4
    // s; the last one plays the completion sound there and shows the glass's hint at 6 s.
    for (int trip = 1; trip <= S::kSpoonfuls; ++trip) {
        StepCase c{S::kSpoonTrips, trip, {{0, "eat spoonMove"}, {0, "loop sounds/tool/eating.mp3"}, {4, "praise"}}};
        if (trip < S::kSpoonfuls)
            c.expected.push_back({4, "eat spoonBlink"});
        else
            c.expected.insert(c.expected.end(), {{4, "once sounds/completion.mp3"}, {6, "eat glassblink"}});
        cases.push_back(c);
    }
    cases.push_back({S::kGlass,
                     0,
                     {{0.5, "eat glassMove"},
                      {0.5, "loop sounds/tool/feeder-drink.mp3"},
                      {4, "praise"},
                      {5.5, "eat feederBlink"}}});
    cases.push_back(
        {S::kFeeder,
         0,
         {{0.5, "eat feederMove"}, {0.5, "loop sounds/tool/feeder-drink.mp3"}, {4, "praise"}, {5.5, "eat food1"}}});
    cases.push_back(
        {S::kFood1,
         0,
         {{0.5, "eat foodMove1"}, {0.5, "loop sounds/tool/eating.mp3"}, {2, "praise"}, {3.5, "eat food2"}}});
    // The last step leads to no further hint. The two closing sounds and the popup are all due at
    // the same moment, 3.5 s after the take.
    cases.push_back({S::kFood2,
                     0,
                     {{0.5, "eat foodMove2"},
                      {0.5, "loop sounds/tool/eating.mp3"},
                      {2, "praise"},
                      {3.5, "once sounds/star-particles-2.mp3"},
                      {3.5, "once sounds/congratulation.mp3"},
                      {3.5, "popup"}}});
    return cases;
}
}  // namespace

TEST_F(EatingTest, TheWholeMealPlaysOnScheduleToThePopup) {
    p.playThrough();
    h.wait(2);
    ASSERT_TRUE(p.hasPopup());

    const double ready = readyAt();
    ASSERT_GE(ready, 0);
    auto effects = h.trace("effect");
    // Stops the test here when there are fewer than three effects, since the checks below index
    // entries 0 to 2.
    ASSERT_GE(effects.size(), 3u);
    // The opening: all effects stop, the start voice now and again 1 s later.
    EXPECT_EQ(effects[0]["op"], "stopAll");
    // Entry 1 is due at ready + 0 and entry 2 at ready + 1, hence the i - 1.
    for (int i : {1, 2}) {
        EXPECT_EQ(effects[i]["file"], "sounds/tool/startEat.mp3");
        EXPECT_NEAR(effects[i]["t"].get<double>(), ready + (i - 1), kFrame + 1e-6);
    }
    EXPECT_TRUE(p.happened("anim jug", ready + 3));

    for (const StepCase& c : mealSchedule()) {
        // Each step is timed from its own recorded take, so however long the play waits between
        // two steps, the offsets still hold.
        const double taken = takenAt(c.step, c.item);
        ASSERT_GE(taken, 0) << "step " << c.step << " item " << c.item << " was never taken";
        for (auto& [offset, what] : c.expected)
            EXPECT_TRUE(p.happened(what, taken + offset))
                << "step " << c.step << " item " << c.item << ": \"" << what << "\" expected at +" << offset << " s";
    }
    EXPECT_TRUE(engine::Director::instance().audio().loopingEffects().empty()) << "every tool sound ended";
    EXPECT_DOUBLE_EQ(FrameProbe(scene()).homeButton()->scaleX(), 0.0);
    EXPECT_DOUBLE_EQ(FrameProbe(scene()).nextButton()->scaleX(), 0.0);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(h.assetProblems().empty()) << h.assetProblems().front();
}

// The idle loops of the three characters, counted from the start of the
// idle animations (1 s after the scene is ready), over two rounds. The
// girl and mum start with "Breathing", which they breathe in a loop until
// then: once the idle loops begin it plays once.
TEST_F(EatingTest, TheFamilyKeepsItsOwnIdleLoops) {
    const double idle = readyAt() + 1;
    // The first beat is due 0.5 s after the idle start, so 0.6 s looks just past it, while the
    // single "Breathing" is still the current animation.
    waitUntil(idle, 0.6);
    for (const char* who : {"girl", "mother"}) {
        EXPECT_EQ(timeline(who)->currentAnimation(), "Breathing") << who;
        EXPECT_FALSE(timeline(who)->isLooping()) << who;
    }
    // Brings the clock to at least 25.6 s after the idle start, past the latest beat in the table
    // at 19.5 s.
    h.wait(25);
    struct Beat {
        const char* what;
        std::vector<double> at;
    };
    // The rounds differ in length, as the pairs show: 8.5 s for the boy (0.5 and 9), 6.5 s for the
    // girl (3 and 9.5) and 12 s for the mother (3 and 15). The mother's "Breathing" has one entry
    // because its first start is covered by the check above.
    const std::vector<Beat> beats = {
        {"boy ani1", {0.5, 9}},  {"boy Breathing", {3, 11.5}}, {"boy ani2", {6.5, 15}},  {"girl Breathing", {7, 13.5}},
        {"girl ani1", {3, 9.5}}, {"mother Breathing", {12.5}}, {"mother ani1", {3, 15}}, {"mother ani2", {7.5, 19.5}},
    };
    for (const Beat& b : beats)
        for (double at : b.at) EXPECT_TRUE(p.happened(b.what, idle + at)) << b.what << " expected at +" << at << " s";
}

TEST_F(EatingTest, NoToolReactsBeforeTheJugsHint) {
    const double ready = readyAt();
    // The hint comes 3 s after ready, so this is the last stretch in which the jug must still be
    // dead.
    waitUntil(ready, 2.8);
    // Counted before the touch, so that any sound the touch causes shows up as a difference.
    const auto effects = h.trace("effect").size();
    h.down("jug");
    h.move("bowlUpper");
    EXPECT_FALSE(FrameProbe(scene()).isDragging(S::kJug));
    EXPECT_NEAR(h.findNode("jug")->position().x, 107, 1e-6);
    EXPECT_NEAR(h.findNode("jug")->position().y, 234, 1e-6);
    h.up("bowlUpper");
    EXPECT_EQ(h.trace("effect").size(), effects) << "not even the selection sound";
    EXPECT_FALSE(scene()->isArmed(S::kJug));

    waitUntil(ready, 3 + kFrame);
    EXPECT_TRUE(scene()->isArmed(S::kJug));
    EXPECT_EQ(timeline("main")->currentAnimation(), "jug");
    EXPECT_TRUE(timeline("main")->isLooping());
}

TEST_F(EatingTest, TheJugLetGoShortFliesHomeThenPoursWhenDropped) {
    ASSERT_TRUE(p.waitArmed(S::kJug));
    engine::Node* jug = h.findNode("jug");
    h.down("jug");
    // Taking the tool freezes its hint on a fixed frame and shows the hand at the target; letting
    // go hides the hand again.
    EXPECT_EQ(timeline("main")->currentFrame(), 55);
    EXPECT_FALSE(timeline("main")->isPlaying());
    EXPECT_TRUE(scene()->handPointer()->isVisible());
    EXPECT_NEAR(scene()->handPointer()->position().x, 390, 1e-6);
    // This point is away from the bowl, so the release counts as letting go and not as a drop.
    h.move(Vec2{700, 520});
    h.up(Vec2{700, 520});
    EXPECT_FALSE(scene()->handPointer()->isVisible());
    h.wait(0.2);
    EXPECT_NEAR(jug->position().x, 107, 1e-6);
    EXPECT_NEAR(jug->position().y, 234, 1e-6);
    // The default is the opposite of the expected value here and in the checks below, so a setting
    // that was never written fails the test.
    EXPECT_FALSE(h.settings().getBool("touchState", true)) << "closed until the hint is back";
    h.wait(0.2);
    EXPECT_EQ(timeline("main")->currentAnimation(), "jug");
    EXPECT_TRUE(timeline("main")->isLooping());
    EXPECT_TRUE(h.settings().getBool("touchState", false));
    EXPECT_TRUE(scene()->isArmed(S::kJug)) << "the child can try again";

    h.drag("jug", "bowlUpper", 0.5);
    // takenAt returns the first take, so the timings below also prove that the early release was
    // not recorded as one.
    const double dropped = takenAt(S::kJug);
    ASSERT_GE(dropped, 0);
    // 5.9 s and 6.1 s lie on either side of the praise cue at 6 s, which pins the end of the sound
    // to that cue.
    waitUntil(dropped, 5.9);
    EXPECT_TRUE(looping(kPouring));
    waitUntil(dropped, 6.1);
    EXPECT_FALSE(looping(kPouring)) << "the praise cue stops it";
    EXPECT_FALSE(scene()->isArmed(S::kSugar));
    waitUntil(dropped, 7.5 + kFrame);
    EXPECT_TRUE(scene()->isArmed(S::kSugar));
    EXPECT_EQ(timeline("main")->currentAnimation(), "suger");
}

TEST_F(EatingTest, TheKnifeCutsOneFruitPerTapAndNoneDuringACut) {
    p.playUntil(S::kKnife);
    for (int fruit = 1; fruit <= S::kFruits; ++fruit) {
        ASSERT_TRUE(p.waitArmed(S::kKnife, fruit)) << "fruit " << fruit;
        h.tap("knife");
        const double cut = takenAt(S::kKnife, fruit);
        ASSERT_GE(cut, 0);
        // The counter goes back to 0 with the last cut instead of staying at kFruits, hence the
        // remainder.
        EXPECT_EQ(scene()->countOf(S::kKnife), fruit % S::kFruits);
        // A tap in the middle of the cut does nothing, not even the selection sound.
        h.wait(3);
        const auto effects = h.trace("effect").size();
        h.tap("knife");
        EXPECT_EQ(h.trace("effect").size(), effects);
        EXPECT_EQ(scene()->countOf(S::kKnife), fruit % S::kFruits);
        if (fruit < S::kFruits) {
            // The next cut arms at 6.7 s, so one frame earlier it must still be closed. The last
            // fruit is left out because no further cut follows it.
            waitUntil(cut, 6.7 - kFrame);
            EXPECT_FALSE(scene()->isArmed(S::kKnife, fruit + 1)) << "not before the cut's script ends";
        }
    }
    int cuts = 0;
    // rfind with position 0 matches only at the start of the text, and each match adds 1. A cut
    // started by one of the extra taps would raise the sum above kFruits.
    for (auto& e : p.events()) cuts += e.what.rfind("anim knifeMove", 0) == 0;
    EXPECT_EQ(cuts, S::kFruits);
    for (int fruit = 1; fruit <= S::kFruits; ++fruit)
        EXPECT_TRUE(std::any_of(p.events().begin(), p.events().end(),
                                [&](auto& e) { return e.what == "fruits fruit" + std::to_string(fruit); }))
            << "fruit " << fruit << " was cut";
    EXPECT_TRUE(p.waitArmed(S::kTray));
}

TEST_F(EatingTest, TheMachineRunsOnATouchAndPutsTheHandAway) {
    p.playUntil(S::kMachine);
    ASSERT_TRUE(p.waitArmed(S::kMachine));
    engine::Sprite* hand = scene()->handPointer();
    EXPECT_TRUE(hand->isVisible()) << "shown since the milk";
    EXPECT_NEAR(hand->position().x, 192, 1e-6);
    EXPECT_NEAR(hand->position().y, 178, 1e-6);
    engine::Node* machine = h.findNode("Fruits/machine");
    const Vec2 at = machine->position();
    // The finger goes down on the machine and slides away: it is no drag.
    h.down("Fruits/machine");
    // The time is read right after the finger goes down, because the machine is taken by the touch
    // and its 0.3 s run from there, not from the release.
    const double touched = h.time();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(scene()->isArmed(S::kMachine));
    h.move(Vec2{600, 400});
    h.up(Vec2{600, 400});
    EXPECT_NEAR(machine->position().x, at.x, 1e-6);
    EXPECT_NEAR(machine->position().y, at.y, 1e-6);
    waitUntil(touched, 0.3 + kFrame);
    EXPECT_TRUE(p.happened("fruits machine", touched + 0.3));
}

TEST_F(EatingTest, TheSpoonLetGoEarlyLandsAtItsHomeWithItsTripStillReady) {
    p.playUntil(S::kSpoonTrips);
    ASSERT_TRUE(p.waitArmed(S::kSpoonTrips, 1));
    engine::Node* spoon = h.findNode("babySpoon");
    h.down("babySpoon");
    EXPECT_EQ(timeline("eat")->currentFrame(), 95);
    EXPECT_FALSE(timeline("eat")->isPlaying());
    EXPECT_NEAR(scene()->handPointer()->position().x, 830, 1e-6);
    h.move(Vec2{600, 520});
    h.up(Vec2{600, 520});
    h.wait(0.2);
    EXPECT_NEAR(spoon->position().x, 894, 1e-6);
    EXPECT_NEAR(spoon->position().y, 143, 1e-6);
    // The hint is back one step after the landing, and the trip was not spent: it is still armed
    // and the count is still 0.
    h.step();
    EXPECT_EQ(timeline("eat")->currentAnimation(), "spoonBlink");
    EXPECT_TRUE(timeline("eat")->isLooping());
    EXPECT_TRUE(h.settings().getBool("touchState", false));
    EXPECT_TRUE(scene()->isArmed(S::kSpoonTrips, 1));
    EXPECT_EQ(scene()->countOf(S::kSpoonTrips), 0);

    // Taken again while it is still flying home: it follows the finger, and
    // its hint does not start under it.
    h.down("babySpoon");
    h.move(Vec2{600, 520});
    h.up(Vec2{600, 520});
    h.down("babySpoon");
    EXPECT_TRUE(FrameProbe(scene()).isDragging(S::kSpoonTrips, 1));
    // Holds the finger at one point over many moves, so that a flight home still running, or its
    // end, would show by pulling the spoon away or restarting the hint.
    for (int i = 0; i < 15; ++i) h.move(Vec2{500, 500});
    EXPECT_NEAR(spoon->position().x, 500, 1e-6);
    EXPECT_NEAR(spoon->position().y, 500, 1e-6);
    EXPECT_FALSE(timeline("eat")->isPlaying());
    EXPECT_TRUE(h.settings().getBool("touchState", false)) << "the sound button is not left dead";
    // Carrying the spoon onto its target is enough: the trip is taken by the move, before any
    // release.
    h.move("spoonDummy");
    EXPECT_FALSE(scene()->isArmed(S::kSpoonTrips, 1));
    EXPECT_EQ(scene()->countOf(S::kSpoonTrips), 1);
}

// The next button leaves for the dress-up at once, whatever runs; without a
// dress-up in the build it stays and says so.
TEST(EatingButtons, NextLeavesAtAnyMomentAndHomeHalfASecondLater) {
    struct Moment {
        const char* name;
        int stepsTaken;  // steps of the meal taken before the tap
        double after;    // seconds after the last one (or after the start)
    };
    for (const Moment& m : {Moment{"the opening", 0, 0.5}, Moment{"the jug pouring", 1, 2}}) {
        ActivityPlay p(5);
        // With 0 the scene is left in its opening. With the jug taken, the wait of 2 s ends inside
        // its pouring, which runs from 0.5 s to 6 s.
        if (m.stepsTaken) p.take(S::kJug);
        p.h().wait(m.after);
        p.h().tap("next");
        p.h().wait(0.6);
        // The expected result depends on whether the build has activity 6: either its scene runs
        // now, or this one stays and logs the refusal exactly once.
        if (hasActivityScene(6)) {
            EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneDressUp") << m.name;
        } else {
            EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneEating") << m.name;
            int lines = 0;
            for (auto& l : p.h().logLines()) lines += l.text.find("no activity 6") != std::string::npos;
            EXPECT_EQ(lines, 1) << m.name;
        }
    }
    ActivityPlay p(5);
    p.h().wait(1);
    p.h().tap("home");
    // 0.4 s and then 0.6 s after the tap lie on either side of the half second that home takes to
    // leave.
    p.h().wait(0.4);
    EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneEating") << "not yet";
    p.h().wait(0.2);
    EXPECT_EQ(p.h().settings().getInt("HandPointerPosition", 0), 1);
    EXPECT_NE(p.h().trace("switch").back()["name"], "GamePlaySceneEating");
}

// Each tool taken anywhere on it and barely moved stays where the child can
// still take it: no tool lies so near its target that taking it is already
// dropping it.
TEST_F(EatingTest, NoToolIsDroppedTheMomentItIsTaken) {
    ASSERT_TRUE(p.waitArmed(S::kJug));
    const std::vector<StepRow> rows = scene()->steps();
    for (const StepRow& row : rows) {
        // Steps taken by a tap have no target to lie too near to, so only drags are tried.
        if (row.gesture != StepRow::Gesture::Drag) continue;
        // Counted steps arm under item 1 for their first round, the others under item 0.
        const int item = row.isCounted() ? 1 : 0;
        p.playUntil(row.step);
        ASSERT_TRUE(p.waitArmed(row.step, item)) << "step " << row.step;
        h.wait(0.5);
        const engine::Rect box = h.findNode(row.node)->worldBoundingBox();
        // Two units inside the box on each side, so that the four points still lie on the tool.
        const double left = box.minX() + 2, right = box.maxX() - 2, low = box.minY() + 2, high = box.maxY() - 2;
        for (Vec2 at : {Vec2{left, low}, Vec2{right, low}, Vec2{left, high}, Vec2{right, high}}) {
            if (at.x < 64) continue;  // the frame's buttons stand there
            h.down(at);
            // A drop is decided while the finger moves, so one small move is enough to show
            // whether the tool already touches its target; the step would then no longer be armed.
            h.move(at + Vec2{1, 1});
            EXPECT_TRUE(scene()->isArmed(row.step, item))
                << "step " << row.step << " taken at (" << at.x << ", " << at.y << ") is already dropped";
            h.up(at + Vec2{1, 1});
            // Gives the tool time to fly home and its hint to return before the next corner is
            // tried.
            h.wait(0.5);
        }
    }
}
