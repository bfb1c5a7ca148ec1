// Action timing as the game relies on it: summed waits exact to a step,
// leftover time carried into the next action, instants in the same step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/actions/TintTo.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Each test gets a fresh Director running a scene with one node. The expected counts rest on a
// step of 1/30 s: 0.5 s is 15 steps.
struct ActionsTest : ::testing::Test {
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        // The Director is shared by the whole process, so it is reset here and again in TearDown
        // to keep frames and actions from reaching the next test.
        Director::reset();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::instance().runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }
    long frame() { return Director::instance().frame(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) Director::instance().step();
    }
};
}  // namespace

TEST_F(ActionsTest, WaitEndsOnTheStepWhoseTimeReachesItsDuration) {
    struct Case {
        double seconds;
        int steps;
    };
    // 0.3 has no exact binary form, yet rounding must not cost a tenth step. 0.01 s is shorter
    // than one step and still takes one.
    for (Case c : {Case{0.5, 15}, Case{1.0, 30}, Case{0.3, 9}, Case{0.2, 6}, Case{2.0, 60}, Case{0.01, 1}}) {
        long firedAt = -1;
        long startedAt = frame();
        node->runAction(seq({wait(c.seconds), call([&] { firedAt = frame(); })}));
        // Two spare steps let a callback that comes slightly late record its frame, so the failure
        // shows by how much it missed.
        steps(c.steps + 2);
        EXPECT_EQ(firedAt - startedAt, c.steps) << "wait " << c.seconds;
    }
}

TEST_F(ActionsTest, SummedWaitsCarryLeftoverTime) {
    // 0.3 s is 9 steps exactly; 0.25 s spans 7.5 steps: a run of them must
    // not drift by a step each.
    std::vector<long> fired;
    std::vector<Action*> script;
    for (int i = 0; i < 8; ++i) {
        script.push_back(wait(0.25));
        script.push_back(call([&] { fired.push_back(frame()); }));
    }
    long start = frame();
    node->runAction(seq(script));
    steps(70);
    ASSERT_EQ(fired.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The due times are 7.5, 15, 22.5 steps and so on, up to 60. A wait can end only on a
        // whole step, so the first fires at 8, and the half step left over lets the second fire at
        // 15.
        double due = 0.25 * (i + 1) * 30;  // in steps
        EXPECT_NEAR(fired[i] - start, due, 1.0) << "wait " << i;
        // Late by less than a step is accepted, early is not; 1e-6 only absorbs rounding in due.
        EXPECT_GE(fired[i] - start, due - 1e-6);
    }
    // Eight waits of 0.25 s make 2 s, or 60 steps. Rounding each one up to 8 steps by itself would
    // end at 64.
    EXPECT_EQ(fired.back() - start, 60);
}

TEST_F(ActionsTest, InstantsReachedInOneStepAllRunThereInOrder) {
    std::vector<int> order;
    std::vector<long> frames;
    node->runAction(seq({wait(0.1), call([&] {
                             order.push_back(1);
                             frames.push_back(frame());
                         }),
                         call([&] {
                             order.push_back(2);
                             frames.push_back(frame());
                         }),
                         call([&] {
                             order.push_back(3);
                             frames.push_back(frame());
                         }),
                         wait(0.1), call([&] {
                             order.push_back(4);
                             frames.push_back(frame());
                         })}));
    steps(10);
    ASSERT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // Frame numbers do not go down, so equal first and third entries place the second callback in
    // the same step too.
    EXPECT_EQ(frames[0], frames[2]);
    // The second wait of 0.1 s takes 3 steps, counted from the step in which the three callbacks
    // ran.
    EXPECT_EQ(frames[3] - frames[0], 3);
}

TEST_F(ActionsTest, MovesAndScalesReachTheirEndValues) {
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(0.5, {110, 220}));
    // 7 of the 15 steps that 0.5 s takes, so the node must be strictly between both ends. The 8
    // steps after that complete the move, and the end point is compared exactly.
    steps(7);
    EXPECT_GT(node->position().x, 10);
    EXPECT_LT(node->position().x, 110);
    steps(8);
    EXPECT_EQ(node->position(), (Vec2{110, 220}));

    // These actions run side by side on one node. Each takes 0.4 s, or 12 steps, and the
    // thirteenth is spare. The two moves cancel out, so the position must come back to 110, 220.
    node->runAction(seq({MoveBy::create(0.2, {5, -5}), MoveBy::create(0.2, {-5, 5})}));
    node->runAction(ScaleTo::create(0.4, 2.0));
    node->runAction(FadeTo::create(0.4, 0));
    node->runAction(TintTo::create(0.4, {255, 0, 0}));
    steps(13);
    EXPECT_NEAR(node->position().x, 110, 1e-9);
    EXPECT_NEAR(node->position().y, 220, 1e-9);
    EXPECT_DOUBLE_EQ(node->scaleX(), 2.0);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(node->color(), (Color3{255, 0, 0}));
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionsTest, RepeatAndRepeatForever) {
    int count = 0;
    node->runAction(Repeat::create(seq({wait(0.1), call([&] { ++count; })}), 4));
    // Four rounds of 0.1 s need 12 steps; the remaining 18 would expose a fifth round.
    steps(30);
    EXPECT_EQ(count, 4);

    int forever = 0;
    node->runAction(RepeatForever::create(seq({wait(0.5), call([&] { ++forever; })})));
    steps(150);  // 5 s
    // 150 steps hold ten rounds of 0.5 s, so the last one must fire on the final step with no
    // drift between rounds.
    EXPECT_EQ(forever, 10);
    // The finished Repeat is gone from the node; what still counts is the RepeatForever.
    EXPECT_EQ(node->runningActionCount(), 1);
}

TEST_F(ActionsTest, StoppingFromInsideACallbackCancelsTheRest) {
    int after = 0;
    // The stop comes from a callback of the very sequence being run. It must keep the next call
    // from running in that same step and also drop the other sequence, which would fire at step
    // 30, within the 40 run here.
    node->runAction(seq({wait(0.1), call([&] { node->stopAllActions(); }), call([&] { ++after; })}));
    node->runAction(seq({wait(1.0), call([&] { ++after; })}));
    steps(40);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneDoNotAct) {
    // No parent holds this node yet, so the RefPtr keeps it alive until it joins the scene.
    RefPtr<Node> loose = Node::create();
    int fired = 0;
    loose->runAction(seq({wait(0.1), call([&] { ++fired; })}));
    steps(10);
    EXPECT_EQ(fired, 0);
    // From here on the node is stepped with the scene, and 10 steps are more than the 3 its wait
    // needs.
    scene->addChild(loose.get());
    steps(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionsTest, RemovingWithCleanupStopsDescendantsActions) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // An endless action cannot finish by itself, so a count of 0 can come only from the cleanup.
    child->runAction(forever(seq({wait(0.1)})));
    // Keeps the child alive after its parent is removed, so that its action count can still be
    // read.
    RefPtr<Node> keep(child);
    parent->removeFromParent(true);
    EXPECT_EQ(child->runningActionCount(), 0);
}

TEST(Easing, EndPointsAndSymmetry) {
    for (Easing kind : {Easing::CubicInOut, Easing::ExponentialInOut, Easing::BounceInOut}) {
        EXPECT_NEAR(ease(kind, 0.0), 0.0, 1e-9);
        EXPECT_NEAR(ease(kind, 1.0), 1.0, 1e-9);
        EXPECT_NEAR(ease(kind, 0.5), 0.5, 1e-9);
        // The curves are symmetric about their midpoint: if 0.1 eased to 0.004, then 0.9 would
        // have to ease to 0.996.
        for (double t : {0.1, 0.2, 0.3, 0.45}) EXPECT_NEAR(ease(kind, t) + ease(kind, 1 - t), 1.0, 1e-9) << t;
    }
    // In-out curves start slowly.
    EXPECT_LT(ease(Easing::CubicInOut, 0.1), 0.1);
    EXPECT_LT(ease(Easing::ExponentialInOut, 0.1), 0.1);
}

TEST_F(ActionsTest, EasedSequenceReachesEveryStepAndEndsWhereItShould) {
    // The hint pulse: bounce over [wait, scale to 1.2, wait, scale to 1.0].
    node->runAction(bounceInOut(seq({wait(0.3), ScaleTo::create(0.3, 1.2), wait(0.3), ScaleTo::create(0.3, 1.0)})));
    double maxScale = 1;
    // Four parts of 0.3 s make 1.2 s, or 36 steps. The peak is sampled after each step because the
    // scale ends at 1.0 again. Halfway, at step 18, the eased time is also half, 0.6 s, just where
    // the scale to 1.2 ends.
    for (int i = 0; i < 36; ++i) {
        steps(1);
        maxScale = std::max(maxScale, node->scaleX());
    }
    EXPECT_NEAR(maxScale, 1.2, 0.05);
    EXPECT_DOUBLE_EQ(node->scaleX(), 1.0);
    EXPECT_EQ(node->runningActionCount(), 0);

    // A shake eased as a whole pair returns to where it started each cycle.
    node->setPosition(100, 100);
    node->runAction(forever(exponentialInOut(seq({MoveBy::create(0.5, {0, -5}), MoveBy::create(0.5, {0, 5})}))));
    // One cycle lasts 1 s, or 30 steps. After 15 more the eased time is again exactly half, so the
    // first move is complete and the second has not begun: y is 95.
    steps(30);
    EXPECT_NEAR(node->position().y, 100, 1e-9);
    steps(15);
    EXPECT_NEAR(node->position().y, 95, 1e-9);
}
