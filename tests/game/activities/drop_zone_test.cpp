// In every activity a tool taken anywhere on it and barely moved stays in the
// child's hand: no drop zone lies so near a tool's resting place that taking
// the tool is already dropping it (the tool's centre jumps to the finger, so a
// grab at its top edge lifts the whole tool by half its height). The
// dress-up is left out: its clothes come from the wardrobe's thumbnails, far
// from the baby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "desktop/harness/Harness.h"
#include "game/activities/ActivityPlay.h"

using activity_test::ActivityPlay;
using engine::Vec2;

namespace {

struct Grab {
    int step;
    int item;
    std::string node;
};

// Every drag the table holds, one entry per item of a counted drag.
std::vector<Grab> dragsOf(const std::vector<StepRow>& rows) {
    std::vector<Grab> grabs;
    for (const StepRow& row : rows) {
        if (row.gesture != StepRow::Gesture::Drag) continue;
        if (!row.isCounted()) {
            grabs.push_back({row.step, 0, row.node});
            continue;
        }
        for (std::size_t i = 0; i < row.items.size(); ++i)
            grabs.push_back(
                {row.step, static_cast<int>(i + 1), row.items[i].node.empty() ? row.node : row.items[i].node});
    }
    return grabs;
}

struct EveryDrag : ::testing::TestWithParam<int> {};

TEST_P(EveryDrag, NoToolIsDroppedTheMomentItIsTaken) {
    const int number = GetParam();
    if (!hasActivityScene(number)) GTEST_SKIP() << "activity " << number << " is not built yet";
    ActivityPlay p{number};
    harness::Harness& h = p.h();
    ASSERT_NE(p.frame(), nullptr);
    const std::vector<Grab> grabs = dragsOf(p.frame()->steps());
    for (const Grab& g : grabs) {
        p.playUntil(g.step);
        if (!p.waitArmed(g.step, g.item, 30)) {
            ADD_FAILURE() << "activity " << number << ": step " << g.step << " item " << g.item << " never armed";
            return;
        }
        h.wait(0.5);
        const engine::Rect box = h.findNode(g.node)->worldBoundingBox();
        const double left = box.minX() + 2, right = box.maxX() - 2, low = box.minY() + 2, high = box.maxY() - 2;
        for (Vec2 at : {Vec2{left, low}, Vec2{right, low}, Vec2{left, high}, Vec2{right, high}}) {
            if (at.x < 64) continue;  // the frame's buttons stand there
            h.down(at);
            h.move(at + Vec2{1, 1});
            EXPECT_TRUE(p.frame()->isArmed(g.step, g.item))
                << "activity " << number << ": \"" << g.node << "\" (step " << g.step << ") taken at (" << at.x << ", "
                << at.y << ") is already dropped";
            h.up(at + Vec2{1, 1});
            h.wait(0.5);
            if (!p.frame()->isArmed(g.step, g.item)) return;  // dropped: the rest of the table is out of step
        }
        // The items of a counted drag may arm one after another (spoon trips):
        // this one is taken so the next can come.
        if (g.item > 0) p.take(g.step, g.item);
    }
}

INSTANTIATE_TEST_SUITE_P(Activities, EveryDrag, ::testing::Range(1, 6), [](const ::testing::TestParamInfo<int>& info) {
    return "activity" + std::to_string(info.param);
});

}  // namespace
