// A child a layout lacks: one log line, and a stand-in that lives as long as
// the node that was asked, so raw pointers kept to it and to the actions run
// on it stay valid through every pool drain.
#include "engine/layout/AssetTestSupport.h"
#include "engine/layout/Bone.h"

using namespace engine;
using asset_test::AssetTest;

namespace {

class StandInTest : public AssetTest {};

TEST_F(StandInTest, MissingChildOutlivesThePoolAndIsFoundAgain) {
    Node* root = show("baby.csb");
    Node* standIn = root->requireChild("mummy");
    Timeline* idle = loadTimeline("baby.csb");
    standIn->runAction(idle);
    steps(3);  // each step drains the autorelease pool

    EXPECT_EQ(standIn->parent(), root);
    EXPECT_TRUE(standIn->isStandIn());
    EXPECT_FALSE(standIn->isVisible());
    EXPECT_EQ(standIn->runningActionCount(), 1);
    idle->gotoFrameAndPause(0);
    EXPECT_EQ(root->requireChild("mummy"), standIn);
    EXPECT_EQ(root->findNamed("mummy"), standIn);
    EXPECT_TRUE(loggedOnce("\"mummy\" under \"baby\""));
}

TEST_F(StandInTest, ABrokenSkeletonLogsOnceHoweverOftenItIsWalked) {
    Node* root = show("baby.csb");
    Node* first = findBonePath(root, {"body", "tail", "tip"});
    steps(2);
    Node* again = findBonePath(root, {"body", "tail", "tip"});
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->parent(), findBonePath(root, {"body"}));
    EXPECT_TRUE(loggedOnce("tail"));
}

}  // namespace
