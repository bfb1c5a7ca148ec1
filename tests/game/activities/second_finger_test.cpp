// A second finger (a palm, the other hand) while a tool is held: the tool
// stays with the finger that took it, and only that finger's let-go counts.
#include <gtest/gtest.h>

#include "ActivityPlay.h"
#include "engine/core/Director.h"
#include "game/activities/FrameProbe.h"

using activity_test::ActivityPlay;
using engine::Vec2;

namespace {
void touch(harness::Harness& h, engine::InputEvent::Kind kind, int id, Vec2 at) {
    engine::InputEvent e{};
    e.kind = kind;
    e.touchId = id;
    e.viewPoint = engine::Director::instance().designToView(at);
    engine::Director::instance().queueInput(e);
    h.wait(1.0 / 30);
}
}  // namespace

TEST(SecondFinger, NeitherTakesNorMovesNorDropsTheToolTheFirstHolds) {
    using K = engine::InputEvent::Kind;
    struct Case {
        const char* what;
        const char* where;  // the second finger goes down, moves and lifts there
    };
    for (const Case& c : {Case{"on nothing", "800,400"}, Case{"on the drop zone", "dummy1"}}) {
        SCOPED_TRACE(c.what);
        ActivityPlay p(1);
        p.playUntil(3);  // the cream
        p.grab(3);
        p.h().move(Vec2{700, 200});
        const Vec2 held = p.node("careem")->worldBoundingBox().center();
        const Vec2 second = p.h().targetPoint(c.where);
        touch(p.h(), K::TouchBegan, 1, second);
        touch(p.h(), K::TouchMoved, 1, second + Vec2{10, 0});
        touch(p.h(), K::TouchEnded, 1, second + Vec2{10, 0});
        EXPECT_TRUE(FrameProbe(p.frame()).isDragging(3)) << "still in the first finger";
        EXPECT_TRUE(p.frame()->isArmed(3)) << "not put on by the second finger";
        EXPECT_EQ(p.node("careem")->worldBoundingBox().center(), held);

        const Vec2 zone = p.h().targetPoint("dummy1");
        for (int i = 1; i <= 8; ++i) p.h().move(Vec2{700, 200} + (zone - Vec2{700, 200}) * (i / 8.0));
        p.h().up(zone);
        EXPECT_FALSE(p.frame()->isArmed(3)) << "put on where the first finger let go";
    }
}
