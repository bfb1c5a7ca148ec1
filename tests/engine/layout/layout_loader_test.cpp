// Layout files become node trees with the written transform and the defaults
// of each node type; broken files become a logged, harmless stand-in.
#include <fstream>

#include "engine/layout/AssetTestSupport.h"
#include "engine/layout/Bone.h"
#include "engine/layout/LayoutParser.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"

using namespace engine;
using asset_test::AssetTest;

namespace {

// Fixture files go through loadLayout and loadTimeline, and the nodes and log lines that result
// are compared with what each file should give. Tests that need the tree in the running scene use
// show(); the others keep the loaded root loose. Parsed files stay cached between loads, so the
// base SetUp clears that cache before each test. The parser limit tests at the end need no scene:
// they hand text to parseLayout and read the plan or the error from its result.
class LayoutLoaderTest : public AssetTest {};

TEST_F(LayoutLoaderTest, NodesCarryTheirTransformOrTheTypeDefaults) {
    struct Case {
        const char* path;
        const char* type;
        Vec2 position, anchor;
        Size size;
        double sx, sy, rot;
        int z, opacity;
        bool visible;
    };
    // Values stand in the order of the struct's fields. The panel row, for instance, expects
    // position 100, 50, anchor 0, 0, size 300 x 200, scale 2 across and 0.5 down, no rotation, z
    // 0, opacity 255, and a hidden node.
    const Case cases[] = {
        {"title", "Sprite", {480, 500}, {0.5, 0.5}, {40, 20}, 1, 1, 15, 2, 200, true},
        {"plain", "Node", {0, 0}, {0, 0}, {0, 0}, 1, 1, 0, 0, 255, true},
        {"panel", "Node", {100, 50}, {0, 0}, {300, 200}, 2, 0.5, 0, 0, 255, false},
        // w given, h from the picture.
        {"panel/button", "Sprite", {0, 0}, {0, 1}, {30, 12}, 1, 1, 0, 0, 255, true},
        {"bar", "ProgressBar", {480, 100}, {0.5, 0.5}, {40, 20}, 1, 1, 0, 0, 255, true},
        {"sparkle", "Particle", {300, 300}, {0.5, 0.5}, {0, 0}, 1, 1, 0, 0, 255, true},
        {"skeleton", "Bone", {5, 6}, {0, 0}, {0, 0}, 1, 1, 0, -1, 255, true},
    };
    Node* root = show("menu.csb");
    EXPECT_EQ(root->name(), "menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node* node = root->findPath(c.path);
        // A missing node ends the test here, since the checks below go through the pointer.
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->typeName(), c.type);
        EXPECT_EQ(node->position(), c.position);
        EXPECT_EQ(node->anchor(), c.anchor);
        EXPECT_EQ(node->contentSize(), c.size);
        EXPECT_DOUBLE_EQ(node->scaleX(), c.sx);
        EXPECT_DOUBLE_EQ(node->scaleY(), c.sy);
        EXPECT_DOUBLE_EQ(node->rotation(), c.rot);
        EXPECT_EQ(node->localZ(), c.z);
        EXPECT_EQ(node->opacity(), c.opacity);
        EXPECT_EQ(node->isVisible(), c.visible);
        // Expected of each row alike, so it has no column in the table.
        EXPECT_TRUE(node->cascadesOpacity());
    }
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(LayoutLoaderTest, TypeSpecificFieldsReachTheirNodes) {
    Node* root = show("menu.csb");
    // The cast also gives null for a node of another type, so the assertion below checks the type
    // as well as the presence.
    auto* title = dynamic_cast<Sprite*>(root->childNamed("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textureName(), "pictures/box.png");
    EXPECT_EQ(title->blend(), Blend::Alpha);
    EXPECT_EQ(dynamic_cast<Sprite*>(root->findPath("panel/button"))->blend(), Blend::Additive);
    EXPECT_EQ(root->childNamed("panel")->color(), (Color3{10, 20, 30}));

    auto* bar = dynamic_cast<ProgressBar*>(root->childNamed("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->midpoint(), (Vec2{0, 0.5}));
    EXPECT_EQ(bar->barChangeRate(), (Vec2{1, 0}));
    EXPECT_DOUBLE_EQ(bar->percentage(), 40);
    EXPECT_EQ(bar->sprite()->textureName(), "pictures/box.png");

    auto* sparkle = dynamic_cast<ParticleSystem*>(root->childNamed("sparkle"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_EQ(sparkle->config().maxParticles, 50);
    EXPECT_NE(dynamic_cast<Bone*>(root->childNamed("skeleton")), nullptr);
    // Opacity cascades through layout nodes: 200 on the title reaches its picture.
    EXPECT_NEAR(title->displayedOpacity(), 200 / 255.0, 1e-9);
}

TEST_F(LayoutLoaderTest, EachLoadBuildsAFreshTree) {
    Node* first = loadLayout("menu.csb");
    Node* second = loadLayout("menu.csb");
    EXPECT_NE(first, second);
    // Moving a node of the first tree must leave its twin in the second where the file put it: the
    // cache may share the parsed file, but not the nodes.
    first->childNamed("title")->setPosition(1, 1);
    EXPECT_EQ(second->childNamed("title")->position(), (Vec2{480, 500}));
}

TEST_F(LayoutLoaderTest, AFileIsParsedOnce) {
    const engine::test::ScratchFolder folder("layout");
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the next load reads it.
    const auto write = [&](const char* text) { std::ofstream(folder.file("once.csb")) << text; };
    write(R"({"root": {"name": "before"}})");
    // The next test's SetUp points the asset root back at the fixtures.
    Director::instance().files().setAssetRoot(folder.path());
    EXPECT_EQ(loadLayout("once.csb")->name(), "before");
    write(R"({"root": {"name": "after"}})");
    // The file on disk now says "after", so getting "before" proves that the second load did not
    // read it again. Only once the cache is cleared does the new text show.
    EXPECT_EQ(loadLayout("once.csb")->name(), "before");
    clearLayoutCache();
    EXPECT_EQ(loadLayout("once.csb")->name(), "after");
    EXPECT_TRUE(logs.empty());
}

TEST_F(LayoutLoaderTest, MissingOrBrokenFilesLogOneLineAndGiveAStandIn) {
    for (const char* file :
         {"nowhere.csb", "broken-syntax.csb", "broken-shape.csb", "no-root.csb", "broken-track.csb"}) {
        SCOPED_TRACE(file);
        // loggedOnce() counts all the lines caught so far, so those of the previous file have to
        // go first.
        logs.clear();
        Node* layout = loadLayout(file);
        ASSERT_NE(layout, nullptr);
        EXPECT_TRUE(layout->children().empty());
        EXPECT_TRUE(loggedOnce(file));

        // Cleared again because the timeline load owes a line of its own, even though the layout
        // load has just reported the same file.
        logs.clear();
        Timeline* timeline = loadTimeline(file);
        ASSERT_NE(timeline, nullptr);
        EXPECT_TRUE(loggedOnce(file));
        EXPECT_FALSE(timeline->hasAnimation("a"));
        // The stand-in runs like any timeline without doing anything.
        layout->runAction(timeline);
        scene->addChild(layout);
        timeline->gotoFrameAndPause(5);
        steps(2);
    }
}

// A size the layout gives a sprite is what its picture fills: one far
// smaller (a 4 x 4 dot for a 960 x 640 background) is a wrong file, said in
// one line; eight times, the picture meant to stretch, is not.
TEST_F(LayoutLoaderTest, APictureFarSmallerThanItsSpriteIsLogged) {
    Node* root = show("stretched.csb");
    EXPECT_EQ(root->requireChild("bg")->contentSize(), (Size{960, 640})) << "shown as the layout says, still";
    // The bg picture is stretched 960 / 4 = 240 times across and 640 / 4 = 160 times down. The
    // meter's picture fits across (12 / 12 = 1) but is stretched 120 / 12 = 10 times down, so one
    // side past the limit is enough. The count is asserted because both lines are indexed below.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("picture \"pictures/dot.png\" (4 x 4) is far smaller than the 960 x 640 sprite \"bg\" of "
                           "stretched.csb"),
              std::string::npos)
        << logs[0];
    EXPECT_NE(logs[1].find("\"pictures/ring.png\" (12 x 12) is far smaller than the 12 x 120 sprite \"meter\""),
              std::string::npos)
        << logs[1];
}

TEST_F(LayoutLoaderTest, BrokenFieldMessageSaysWhere) {
    loadLayout("broken-shape.csb");
    ASSERT_EQ(logs.size(), 1u);
    // One line has to carry both the slash path to the faulty spot and the quoted field name, so
    // that the file can be mended from the log alone.
    EXPECT_NE(logs[0].find("shape/left"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("\"x\""), std::string::npos) << logs[0];
}

TEST_F(LayoutLoaderTest, UnknownTypeLogsAndLoadsAsPlainNode) {
    Node* root = loadLayout("oddtype.csb");
    EXPECT_TRUE(loggedOnce("Gizmo"));
    Node* thing = root->childNamed("thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_STREQ(thing->typeName(), "Node");
    // Falling back to a plain node loses only the type: the position written in the file is kept.
    EXPECT_EQ(thing->position(), (Vec2{4, 0}));
    EXPECT_EQ(thing->anchor(), (Vec2{0, 0}));
}

}  // namespace

namespace {

// A chain of `depth` nodes below the root.
std::string nested(int depth) {
    // The first object written is the root itself, so nested(2) gives n, n, leaf, with the leaf
    // two levels below the root.
    std::string text = R"({"root": )";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    // Each "]}" closes one children list and the object that holds it.
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

TEST(LayoutParserLimits, DeepNestingIsRefusedNotWalked) {
    EXPECT_TRUE(parseLayout(nested(60), "deep.csb").plan);
    // 101 is just past the limit named in the message. At 30000, code that calls itself once per
    // level could run out of stack, so the refusal has to come before any such walk.
    for (int depth : {101, 30000}) {
        SCOPED_TRACE(depth);
        const LayoutParseResult result = parseLayout(nested(depth), "deep.csb");
        EXPECT_FALSE(result.plan);
        EXPECT_NE(result.error.find("nested more than 100 levels"), std::string::npos) << result.error;
    }
}

TEST(LayoutParserLimits, NumbersKeptAsWholeNumbersMustFitOne) {
    // Each text is well-formed JSON whose number fits a double but not a 32-bit int: -3e9, for
    // one, lies below -2147483648. Converting such a double to int is undefined in C++, so the
    // range has to be checked before the conversion. The cases cover node fields, a colour part,
    // the timeline's duration, an animation's end, and both the frame and the value of a key.
    const char* cases[] = {
        R"({"root": {"name": "r", "z": 1e300}})",
        R"({"root": {"name": "r", "z": -3e9}})",
        R"({"root": {"name": "r", "opacity": 1e20}})",
        R"({"root": {"name": "r", "color": [1e40, 0, 0]}})",
        R"({"root": {"name": "r"}, "timeline": {"duration": 1e12}})",
        R"({"root": {"name": "r"}, "timeline": {"animations": [{"name": "a", "start": 0, "end": 1e30}]}})",
        R"({"root": {"name": "r"}, "timeline": {"tracks": [{"path": "r", "property": "rotation",
            "keys": [{"frame": 1e19, "value": 0}]}]}})",
        R"({"root": {"name": "r"}, "timeline": {"tracks": [{"path": "r", "property": "opacity",
            "keys": [{"frame": 0, "value": -1e20}]}]}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const LayoutParseResult result = parseLayout(text, "big.csb");
        EXPECT_FALSE(result.plan);
        EXPECT_NE(result.error.find("out of range"), std::string::npos) << result.error;
    }
    // In range, opacity is still clamped to what a node can show.
    const LayoutParseResult bright = parseLayout(R"({"root": {"name": "r", "opacity": 300, "z": -7}})", "ok.csb");
    ASSERT_TRUE(bright.plan) << bright.error;
    // 300 fits an int, so it passes the range check that 1e20 fails above and is then cut to 255.
    EXPECT_EQ(bright.plan->root.opacity, 255);
    // Negative z values are kept as written.
    EXPECT_EQ(bright.plan->root.z, -7);
}

}  // namespace
