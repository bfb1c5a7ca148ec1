// The physics world of a scene: bodies move their nodes, and the contact
// listener's answers decide whether two bodies collide or pass through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/ContactListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Given to listen() in positional order, so {false, true} refuses at begin and would accept at
// pre-solve.
struct Answers {
    bool begin = true;
    bool preSolve = true;
};

// Each test starts from a reset director with a running physics scene. The callbacks installed by
// listen() fill begins_, preSolves_ and postSolves_, which stay empty or zero in a test that never
// calls it.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene_ = PhysicsScene::create();
        layer_ = Layer::create();
        scene_->addChild(layer_);
        Director::instance().runWithScene(scene_);
        world_ = scene_->physicsWorld();
        ASSERT_NE(world_, nullptr);
        // Without gravity a free ball keeps its velocity, so a test can predict its place as start
        // + velocity * time. A test that needs a fall sets its own gravity afterwards.
        world_->setGravity({0, 0});
    }
    void TearDown() override { Director::reset(); }

    // The answers are captured by value because the parameter is gone by the time a contact calls
    // back. The counters are reached through this, so the listener works only while the fixture
    // lives.
    void listen(Answers answers) {
        ContactListener* listener = ContactListener::create();
        listener->onBegin = [this, answers](Contact& c) {
            // Stores a copy, so the contact's nodes can still be compared after the steps have
            // ended.
            begins_.push_back(c);
            return answers.begin;
        };
        listener->onPreSolve = [this, answers](Contact&) {
            ++preSolves_;
            return answers.preSolve;
        };
        listener->onPostSolve = [this](Contact&) { ++postSolves_; };
        Director::instance().dispatcher().addListener(listener, layer_);
    }
    // Makes a circle of radius 20, so two balls touch when their centres are 40 apart. The node
    // gets its position before the body is attached to it.
    Node* ball(const std::string& name, Vec2 at, Vec2 velocity) {
        Node* node = Node::create();
        node->setName(name);
        node->setPosition(at);
        layer_->addChild(node);
        PhysicsBody* body = PhysicsBody::createCircle(20, {1, 0.5, 0.5});
        world_->addBody(body, node);
        body->setVelocity(velocity);
        return node;
    }
    // Two balls on one line, rolling at each other; returns whether the left
    // one ever got past the right one.
    bool rollTogether(Node*& left, Node*& right) {
        // The centres start 360 apart and close at 400 per second: the balls touch after 320 / 400
        // = 0.8 s, and unhindered their centres meet at 0.9 s, well within the 3 s that are
        // stepped.
        left = ball("left", {300, 320}, {200, 0});
        right = ball("right", {660, 320}, {-200, 0});
        bool crossed = false;
        for (int i = 0; i < 90; ++i) {  // 3 s
            Director::instance().step();
            // Checked after every step and remembered, so a crossing counts even if the balls were
            // later to swap back.
            crossed = crossed || left->position().x > right->position().x;
        }
        return crossed;
    }

    PhysicsScene* scene_ = nullptr;
    Layer* layer_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::vector<Contact> begins_;
    int preSolves_ = 0, postSolves_ = 0;
};

TEST_F(PhysicsWorldTest, BodiesPassThroughWhenBeginAnswersFalse) {
    // Pre-solve would accept, so only the answer at begin can let the balls through.
    listen({false, true});
    Node *left, *right;
    EXPECT_TRUE(rollTogether(left, right));
    // 200 per second for 3 s is 600. Any push from the contact would leave the ball short of 900.
    EXPECT_NEAR(left->position().x, 300 + 600, 1) << "passing through costs no speed";
    EXPECT_NEAR(right->position().x, 660 - 600, 1);
    // The balls overlap from about 0.8 s to 1.0 s, several steps long, yet begin is reported once
    // for the whole pass. The check after it accepts the two nodes in either order.
    ASSERT_EQ(begins_.size(), 1u);
    EXPECT_TRUE((begins_[0].nodeA == left && begins_[0].nodeB == right) ||
                (begins_[0].nodeA == right && begins_[0].nodeB == left));
    EXPECT_EQ(postSolves_, 0);
}

TEST_F(PhysicsWorldTest, BodiesPassThroughWhenPreSolveAnswersFalse) {
    listen({true, false});
    Node *left, *right;
    EXPECT_TRUE(rollTogether(left, right));
    // Shows that the contact got as far as pre-solve, so it was this answer and not begin that let
    // the balls through.
    EXPECT_GT(preSolves_, 0);
    EXPECT_EQ(postSolves_, 0);
}

TEST_F(PhysicsWorldTest, BodiesCollideWhenTheListenerAccepts) {
    listen({true, true});
    Node *left, *right;
    EXPECT_FALSE(rollTogether(left, right));
    EXPECT_EQ(begins_.size(), 1u);
    EXPECT_GT(postSolves_, 0);
    auto* leftBody = world_->bodyOf(left);
    ASSERT_NE(leftBody, nullptr);
    EXPECT_LE(leftBody->velocity().x, 0) << "the bounce turned the left ball back (or stopped it)";
    // 40 is the sum of the two radii. One unit of overlap is tolerated.
    EXPECT_GE(right->position().x - left->position().x, 40 - 1) << "the balls do not overlap";
}

// The default is to collide: passing through takes a listener that refuses.
TEST_F(PhysicsWorldTest, WithoutAnyListenerBodiesCollide) {
    Node *left, *right;
    EXPECT_FALSE(rollTogether(left, right));
}

// The parameter is the answer given at both begin and pre-solve, so the same scene runs once
// refusing and once accepting.
class EdgeBoxTest : public PhysicsWorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EdgeBoxTest, KeepsABallInsideOnlyWhenContactsAreAccepted) {
    const bool accept = GetParam();
    listen({accept, accept});
    world_->setGravity({0, -500});
    Node* edge = Node::create();
    edge->setPosition(480, 320);
    layer_->addChild(edge);
    world_->addBody(PhysicsBody::createEdgeBox({960, 640}, {0.1, 0.5, 0.5}, 3), edge);
    // The ball starts in the middle of the 960 x 640 box, 320 above its floor at y = 0. Falling
    // freely for 3 s it drops about 500 * 9 / 2 = 2250, far past the -100 limit, so the two
    // outcomes cannot be confused.
    Node* falling = ball("falling", {480, 320}, {0, 0});
    Director::instance().advance(3);
    if (accept)
        EXPECT_GT(falling->position().y, 0) << "the floor holds the ball";
    else
        EXPECT_LT(falling->position().y, -100) << "the ball fell through the floor";
}

INSTANTIATE_TEST_SUITE_P(Answers, EdgeBoxTest, ::testing::Bool());

TEST_F(PhysicsWorldTest, StaticBodyFollowsItsNodeAndDynamicBodyMovesItsNode) {
    Node* wall = Node::create();
    wall->setPosition(100, 100);
    layer_->addChild(wall);
    PhysicsBody* edge = PhysicsBody::createEdgeBox({50, 50}, {}, 2);
    world_->addBody(edge, wall);
    EXPECT_FALSE(edge->isDynamic());
    EXPECT_EQ(edge->position(), (Vec2{100, 100}));
    // Moving the node of a static body is enough. The body's position is compared only after a
    // step, which carries the node's new place over to it.
    wall->setPosition(200, 150);
    Director::instance().step();
    EXPECT_EQ(edge->position(), (Vec2{200, 150}));
    EXPECT_EQ(edge->node(), wall);

    // The mover travels from (480, 320) to (510, 260), well away from the small box around (200,
    // 150), so no contact disturbs the exact positions expected below.
    Node* mover = ball("mover", {480, 320}, {30, -60});
    Director::instance().advance(1);
    EXPECT_NEAR(mover->position().x, 480 + 30, 1e-6);
    EXPECT_NEAR(mover->position().y, 320 - 60, 1e-6);
    EXPECT_EQ(world_->bodyCount(), 2u);
}

TEST_F(PhysicsWorldTest, BodyRemovedFromInsideAContactCallbackLeavesSafely) {
    ContactListener* listener = ContactListener::create();
    listener->onBegin = [this](Contact& c) {
        // Removes a body while its own contact is being reported. Either ball may be nodeA, so the
        // test checks only how many bodies remain: two less one.
        world_->removeBody(world_->bodyOf(c.nodeA));
        return false;
    };
    Director::instance().dispatcher().addListener(listener, layer_);
    Node *left, *right;
    rollTogether(left, right);
    EXPECT_EQ(world_->bodyCount(), 1u);
}

TEST_F(PhysicsWorldTest, DynamicBoxHasMassFromDensityAndArea) {
    PhysicsBody* box = PhysicsBody::createBox({10, 20}, {0.5, 0, 0});
    EXPECT_TRUE(box->isDynamic());
    // Density 0.5 times area 10 * 20 gives 100. The mass is known before the body joins a world.
    EXPECT_DOUBLE_EQ(box->mass(), 100);
    Node* node = Node::create();
    node->setPosition(10, 10);
    node->setRotation(30);
    layer_->addChild(node);
    world_->addBody(box, node);
    // The body takes the node's rotation as soon as it is added, before any step. The step after
    // it writes the angle back to the node, which must still read 30.
    EXPECT_NEAR(box->rotation(), 30, 1e-9);
    Director::instance().step();
    EXPECT_NEAR(node->rotation(), 30, 1e-9);
}

}  // namespace
