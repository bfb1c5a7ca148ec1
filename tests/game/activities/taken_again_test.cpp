// A tool let go and taken again at once, as a child does: during its flight
// home it stays where the finger took it (no jump to its rest pose), and
// during the short wait before its hint the hint does not come; a button or
// toy whose pulse stops goes back to its own size.
#include <gtest/gtest.h>

#include <cmath>

#include "ActivityPlay.h"
#include "activities/cleaning/GamePlaySceneCleaning.h"
#include "activities/feeding/GamePlaySceneEating.h"
#include "engine/layout/Timeline.h"
#include "game/activities/FrameProbe.h"

using activity_test::ActivityPlay;
using engine::Vec2;
using Room = GamePlaySceneCleaning::Step;

namespace {
constexpr double kFrame = 1.0 / 30;

double distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// In the room the duster's button pulsed on beside the armed button for the
// rest of the room; in the bath the soap's hint pinned the soap to its dish
// while the rub went on counting.
TEST(TakenAgain, InTheWaitBeforeTheHintTheHintDoesNotComeUnderTheFinger) {
    struct Case {
        const char* what;
        int step;
        const char* button;  // the pulsing hint, or "" for the spa's animation
        const char* tool;
    };
    for (const Case& c : {Case{"the wall's duster", Room::kWall, "grid/btn2", "duster1"},
                          Case{"the boy's soap", Room::kSoap, "", "Spa/soap"}}) {
        SCOPED_TRACE(c.what);
        ActivityPlay p(3);
        p.playUntil(c.step);
        ASSERT_TRUE(p.waitArmed(c.step));
        p.h().wait(1);
        p.grab(c.step);
        p.rubMovesOf(c.step, 10);
        p.h().up(Vec2{600, 300});
        p.h().wait(0.2 + kFrame);  // landed; the hint is 0.2 s away
        p.grab(c.step);
        p.rubMovesOf(c.step, 30);
        engine::Timeline* spa = p.frame()->timeline("spa");
        if (*c.button) {
            EXPECT_EQ(p.node(c.button)->runningActionCount(), 0) << "the button does not pulse";
            EXPECT_DOUBLE_EQ(p.node(c.button)->scaleX(), 1.0);
        } else {
            EXPECT_FALSE(spa->isPlaying()) << "the spa rests while the soap is held";
        }
        // The rub's moves circle 8 px around the zone's centre.
        const Vec2 zone = p.h().targetPoint(*c.button ? "dummy1" : "Spa/dummySpa");
        EXPECT_TRUE(FrameProbe(p.frame()).isDragging(c.step));
        EXPECT_LT(distance(p.node(c.tool)->position(), zone), 10) << "the tool is under the finger";
        p.h().up(Vec2{600, 300});
        p.h().wait(0.5);
        if (*c.button)
            EXPECT_EQ(p.node(c.button)->runningActionCount(), 1) << "the next let-go brings the pulse back";
        else
            EXPECT_EQ(spa->currentAnimation(), "soap");
    }
}

// Every tool of the meal, and its spoon: taken mid-flight it stays where the
// finger took it until the finger moves.
TEST(TakenAgain, DuringTheFlightHomeEveryToolOfTheMealStaysUnderTheFinger) {
    ActivityPlay p(5);
    ASSERT_TRUE(p.waitArmed(GamePlaySceneEating::kJug));
    const std::vector<StepRow> rows = p.frame()->steps();
    int tools = 0;
    for (const StepRow& row : rows) {
        if (row.gesture != StepRow::Gesture::Drag) continue;
        SCOPED_TRACE("step " + std::to_string(row.step));
        const int item = row.isCounted() ? 1 : 0;
        p.playUntil(row.step);
        ASSERT_TRUE(p.waitArmed(row.step, item));
        p.h().wait(0.5);
        p.grab(row.step, item);
        p.h().move(Vec2{600, 560});
        p.h().up(Vec2{600, 560});
        p.h().wait(0.1);  // halfway home
        engine::Node* tool = p.node(row.node);
        const Vec2 midFlight = tool->worldBoundingBox().center();
        p.h().down(midFlight);
        EXPECT_TRUE(FrameProbe(p.frame()).isDragging(row.step, item));
        EXPECT_LT(distance(tool->worldBoundingBox().center(), midFlight), 1e-6) << "no jump to its home";
        p.h().move(midFlight + Vec2{5, 0});
        p.h().up(midFlight + Vec2{5, 0});
        p.h().wait(0.5);
        ++tools;
    }
    EXPECT_EQ(tools, 12);
}

// The room's task buttons and toys stop their pulse at their own size, as
// the playground's buttons do.
TEST(TakenAgain, AStoppedPulseLeavesItsNodeAtItsOwnSize) {
    struct Case {
        const char* what;
        int step;
        int item;
        const char* pulsing;
    };
    for (const Case& c : {Case{"the toy box's button", Room::kToyBox, 0, "grid/btn1"},
                          Case{"a toy", Room::kToys, 3, "toy3"}, Case{"the wall's button", Room::kWall, 0, "grid/btn2"},
                          Case{"the mop's button", Room::kWiperOut, 0, "grid/btn5"}}) {
        SCOPED_TRACE(c.what);
        ActivityPlay p(3);
        p.playUntil(c.step);
        ASSERT_TRUE(p.waitArmed(c.step, c.item));
        for (int i = 0; i < 60 && p.node(c.pulsing)->scaleX() < 1.03; ++i) p.h().step();
        ASSERT_GT(p.node(c.pulsing)->scaleX(), 1.03) << "in the middle of a beat";
        p.grab(c.step, c.item);
        EXPECT_DOUBLE_EQ(p.node(c.pulsing)->scaleX(), 1.0);
        EXPECT_EQ(p.node(c.pulsing)->runningActionCount(), 0);
        p.h().up(Vec2{600, 560});
    }
}
