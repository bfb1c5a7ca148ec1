// Timelines: frames sampled with linear, held and eased segments; playing
// once, looping, pausing; one file's timeline driving another layout's node.
#include <cmath>

#include "engine/layout/AssetTestSupport.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using asset_test::AssetTest;

namespace {

class TimelineTest : public AssetTest {
protected:
    Node* walker = nullptr;
    Timeline* timeline = nullptr;
    void SetUp() override {
        AssetTest::SetUp();
        walker = show("walker.csb");
        timeline = loadTimeline("walker.csb");
        walker->runAction(timeline);
    }
    Node* body() { return walker->childNamed("body"); }
    Node* arm() { return walker->findPath("body/arm"); }
    Node* flag() { return walker->childNamed("flag"); }
};

TEST_F(TimelineTest, GotoFrameShowsTheSampledValues) {
    struct Case {
        int frame;
        Vec2 body;
        double rotation;
        const char* texture;
        int armOpacity;
        double armSx, armSy;
        bool flagVisible;
        Color3 flagColor;
    };
    const double eased15 = 90 * 4 * 0.25 * 0.25 * 0.25;  // cubic in-out at a quarter
    const Case cases[] = {
        // Before a track's first key its first value holds (arm keys start at 60).
        {0, {0, 0}, 0, "pictures/box.png", 255, 1, 1, true, {0, 0, 0}},
        {15, {30, 15}, eased15, "pictures/box.png", 255, 1, 1, true, {64, 25, 13}},
        // Texture and visibility switch exactly on their key.
        {30, {60, 30}, 45, "pictures/ring.png", 255, 1, 1, false, {128, 50, 25}},
        // A held segment keeps its value up to the next key.
        {75, {120, 60}, 90, "pictures/ring.png", 255, 1.25, 1.5, false, {255, 100, 50}},
        {90, {120, 60}, 90, "pictures/ring.png", 0, 1.5, 2, false, {255, 100, 50}},
        {105, {120, 60}, 90, "pictures/ring.png", 128, 1.75, 2.5, false, {255, 100, 50}},
        // After the last key the last value holds.
        {200, {120, 60}, 90, "pictures/ring.png", 255, 2, 3, false, {255, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        timeline->gotoFrameAndPause(c.frame);
        EXPECT_EQ(timeline->currentFrame(), c.frame);
        EXPECT_FALSE(timeline->isPlaying());
        EXPECT_NEAR(body()->position().x, c.body.x, 1e-9);
        EXPECT_NEAR(body()->position().y, c.body.y, 1e-9);
        EXPECT_NEAR(body()->rotation(), c.rotation, 1e-9);
        EXPECT_EQ(static_cast<Sprite*>(body())->textureName(), c.texture);
        EXPECT_EQ(arm()->opacity(), c.armOpacity);
        EXPECT_NEAR(arm()->scaleX(), c.armSx, 1e-9);
        EXPECT_NEAR(arm()->scaleY(), c.armSy, 1e-9);
        EXPECT_EQ(flag()->isVisible(), c.flagVisible);
        EXPECT_EQ(flag()->color(), c.flagColor);
        EXPECT_EQ(walker->position(), (Vec2{10, 20}));  // the "" path is the root itself
    }
    // The picture swap brings the picture's size along.
    EXPECT_EQ(body()->contentSize(), (Size{12, 12}));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(TimelineTest, PausedFrameStaysWhileTimePasses) {
    timeline->gotoFrameAndPause(30);
    steps(20);
    EXPECT_EQ(timeline->currentFrame(), 30);
    EXPECT_EQ(body()->position(), (Vec2{60, 30}));
}

TEST_F(TimelineTest, PlayOnceStopsOnTheEndFrame) {
    timeline->play("walk", false);
    // The start frame shows at once, before any step.
    EXPECT_EQ(body()->position(), (Vec2{0, 0}));
    EXPECT_EQ(timeline->currentAnimation(), "walk");
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_DOUBLE_EQ(timeline->fps(), 60);

    steps(15);  // 60 frames a second on a 30-step clock: two frames a step
    EXPECT_EQ(timeline->currentFrame(), 30);
    EXPECT_NEAR(body()->position().x, 60, 1e-6);
    EXPECT_TRUE(timeline->isPlaying());

    steps(15);
    EXPECT_EQ(timeline->currentFrame(), 60);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(body()->position(), (Vec2{120, 60}));

    steps(10);
    EXPECT_EQ(timeline->currentFrame(), 60);
    EXPECT_EQ(walker->runningActionCount(), 1);  // a timeline is never done
}

TEST_F(TimelineTest, PlayLoopingWrapsToTheStart) {
    timeline->play("wave", true);
    EXPECT_EQ(arm()->scaleX(), 1);
    steps(40);  // 80 frames into a 60-frame range
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->currentFrame(), 80);
    EXPECT_NEAR(arm()->scaleX(), 1 + 20.0 / 60, 1e-6);
    steps(20);  // 120 is 60 again
    EXPECT_EQ(timeline->currentFrame(), 60);
}

TEST_F(TimelineTest, PauseAndResumeGoOnFromTheSameFrame) {
    timeline->play("walk", false);
    steps(5);
    timeline->pause();
    steps(5);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentFrame(), 10);
    timeline->resume();
    steps(5);
    EXPECT_EQ(timeline->currentFrame(), 20);
    EXPECT_EQ(timeline->currentAnimation(), "walk");
    steps(30);  // still ends where "walk" ends
    EXPECT_EQ(timeline->currentFrame(), 60);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, UnknownAnimationLogsAndChangesNothing) {
    timeline->play("walk", true);
    steps(3);
    timeline->play("dance", false);
    EXPECT_TRUE(loggedOnce("dance"));
    EXPECT_EQ(timeline->currentAnimation(), "walk");
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->currentFrame(), 6);
    EXPECT_TRUE(timeline->hasAnimation("wave"));
    EXPECT_FALSE(timeline->hasAnimation("dance"));
}

TEST_F(TimelineTest, PlayChosenBeforeRunningShowsOnStart) {
    Node* other = show("walker.csb");
    Timeline* late = loadTimeline("walker.csb");
    late->play("wave", false);
    other->runAction(late);
    EXPECT_EQ(other->childNamed("body")->position(), (Vec2{120, 60}));
    steps(30);
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(late->currentFrame(), 120);
}

TEST_F(TimelineTest, DrivesAnotherLayoutWithTheSamePaths) {
    // The puppet has body and body/arm but no flag and a plain-node body.
    Node* puppet = show("puppet.csb");
    Timeline* borrowed = loadTimeline("walker.csb");
    puppet->runAction(borrowed);
    borrowed->gotoFrameAndPause(30);
    EXPECT_EQ(puppet->childNamed("body")->position(), (Vec2{60, 30}));
    EXPECT_EQ(puppet->position(), (Vec2{10, 20}));
    borrowed->gotoFrameAndPause(105);
    EXPECT_EQ(puppet->findPath("body/arm")->opacity(), 128);
    // The walker's own tree is untouched by the borrowed copy.
    EXPECT_EQ(body()->position(), (Vec2{0, 0}));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(TimelineTest, TheLastAppliedTimelineWins) {
    Node* puppet = show("puppet.csb");
    Timeline* walking = loadTimeline("walker.csb");
    Timeline* own = loadTimeline("puppet.csb");
    puppet->runAction(walking);
    puppet->runAction(own);
    EXPECT_DOUBLE_EQ(own->fps(), 30);
    walking->play("walk", true);
    own->play("idle", true);
    steps(3);
    EXPECT_EQ(puppet->childNamed("body")->position(), (Vec2{999, 999}));
    EXPECT_EQ(own->currentFrame(), 3);  // its own 30 frames a second
    own->pause();
    steps(1);
    EXPECT_NEAR(puppet->childNamed("body")->position().x, 16, 1e-6);  // walk frame 8
    EXPECT_EQ(timelineOf(puppet), own);
}

TEST_F(TimelineTest, FollowsTheTreeAsItChanges) {
    timeline->gotoFrameAndPause(30);
    // A node removed, then a new one under the same name: the new one is driven.
    RefPtr<Node> old = flag();
    old->removeFromParent();
    Node* replacement = Node::create();
    replacement->setName("flag");
    walker->addChild(replacement);
    timeline->gotoFrameAndPause(0);
    EXPECT_TRUE(replacement->isVisible());
    old->setVisible(false);
    timeline->gotoFrameAndPause(0);
    EXPECT_FALSE(old->isVisible());  // no longer part of the walker
    // A renamed node drops out of its path.
    body()->setName("torso");
    Node* torso = walker->childNamed("torso");
    timeline->gotoFrameAndPause(90);
    EXPECT_EQ(torso->position(), (Vec2{0, 0}));
    EXPECT_EQ(walker->findPath("torso/arm")->opacity(), 255);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(TimelineTest, TimelineOfFindsTheRunningTimeline) {
    RefPtr<Timeline> keep(timeline);
    EXPECT_EQ(timelineOf(walker), timeline);
    EXPECT_EQ(timelineOf(body()), nullptr);
    walker->stopAllActions();
    EXPECT_EQ(timelineOf(walker), nullptr);
    // A stopped timeline no longer touches its old node.
    timeline->gotoFrameAndPause(60);
    EXPECT_EQ(body()->position(), (Vec2{0, 0}));
}

}  // namespace
