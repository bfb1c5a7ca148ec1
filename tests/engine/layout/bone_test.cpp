// Skeletons: bones and skins found by walking names, skins swapped by
// texture, a missing bone logged with its parent and replaced by a stand-in.
#include "engine/layout/Bone.h"

#include "engine/layout/AssetTestSupport.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using asset_test::AssetTest;

namespace {

// Each test starts with baby.csb already hanging in a fresh scene and looks nodes up by handing
// findBonePath that root and a list of names, one per level. A lookup that succeeds must leave the
// log empty, while one that fails must log a single line and still return a usable node. The base
// SetUp has to run first, because show() adds to the scene it creates.
class BoneTest : public AssetTest {
protected:
    Node* baby = nullptr;
    void SetUp() override {
        AssetTest::SetUp();
        baby = show("baby.csb");
    }
};

TEST_F(BoneTest, WalksBonesDownToTheirSkins) {
    struct Case {
        std::vector<std::string> names;
        const char* found;
        const char* type;
    };
    const Case cases[] = {
        {{"body"}, "body", "Bone"},
        {{"body", "head"}, "head", "Bone"},
        {{"body", "head", "face"}, "face", "Sprite"},
        {{"body", "armL", "handL"}, "handL", "Sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        Node* node = findBonePath(baby, c.names);
        EXPECT_EQ(node->name(), c.found);
        EXPECT_STREQ(node->typeName(), c.type);
        EXPECT_NE(node->parent(), nullptr);
    }
    // With no names there is no level to walk, so the starting node itself comes back.
    EXPECT_EQ(findBonePath(baby, {}), baby);
    EXPECT_DOUBLE_EQ(findBonePath(baby, {"body", "armL"})->rotation(), -30);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(BoneTest, SkinSwapChangesThePictureInPlace) {
    auto* face = dynamic_cast<Sprite*>(findBonePath(baby, {"body", "head", "face"}));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->contentSize(), (Size{40, 20}));
    face->setTexture("pictures/ring.png");
    EXPECT_EQ(face->textureName(), "pictures/ring.png");
    // Nothing here sets a size: going from 40 x 20 to 12 x 12 comes from the new picture alone.
    EXPECT_EQ(face->contentSize(), (Size{12, 12}));
    EXPECT_EQ(face->parent(), findBonePath(baby, {"body", "head"}));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(BoneTest, MissingBoneLogsItAndItsParentAndGivesAStandIn) {
    Node* tip = findBonePath(baby, {"body", "tail", "tip"});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->name(), "tail");
    ASSERT_TRUE(loggedOnce("tail"));
    EXPECT_NE(logs[0].find("body"), std::string::npos) << logs[0];
    // The stand-in takes whatever the caller does to a skin.
    tip->setVisible(false);
    tip->setPosition(3, 4);
    steps(1);
}

}  // namespace
