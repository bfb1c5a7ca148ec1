// The asset reader: a name is found as it is, then below each search path in
// order, through whatever source holds the bytes; a missing asset is one log
// line; and pictures, layouts and text come through a source that is not a
// folder exactly as through one.
#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/render_test_support.h"
#include "support/LogCatcher.h"

using namespace engine;

namespace {

// Checks how asset names turn into paths, bytes and pictures when the bytes sit in memory or in a
// folder. The first two tests build an AssetReader of their own and look at its search order, its
// change stamps and what it logs. The last one swaps the source under the Director's reader, so
// the texture cache loads through it and the source's read counter shows how often bytes were
// fetched.
TEST(AssetReader, FindsANameAsItIsThenBelowEachSearchPathInOrder) {
    // Each text names the folder it lies in, so the text read back tells which of two files with
    // the same name was found.
    auto source = std::make_unique<MemoryAssetSource>(std::map<std::string, std::string>{
        {"bg.mp3", "root"}, {"sounds/bg.mp3", "sounds"}, {"misc/a.png", "misc"}, {"scenes/a.png", "scenes"}});
    AssetReader reader(std::move(source));
    reader.addSearchPath("misc");
    reader.addSearchPath("scenes");
    reader.addSearchPath("sounds");
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    // "bg.mp3" also lies in sounds, but the bare name is tried first. "a.png" is in two search
    // paths, and misc was added before scenes.
    for (const Case& c : {Case{"bg.mp3", "bg.mp3"}, Case{"a.png", "misc/a.png"}, Case{"scenes/a.png", "scenes/a.png"},
                          Case{"b.png", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(reader.resolve(c.name), c.found) << c.name;

    test::LogCatcher log(test::LogCatcher::Keep::Problems, test::LogCatcher::Show::Text);
    EXPECT_EQ(reader.readText("a.png"), "misc");
    EXPECT_FALSE(reader.readBytes("b.png"));
    EXPECT_FALSE(reader.resolve("c.png")) << "resolve alone is quiet";
    // Comparing the whole list also shows that the successful read and the quiet resolve added
    // nothing.
    EXPECT_EQ(log.problems(), (std::vector<std::string>{"missing asset file \"b.png\""}));
}

TEST(AssetReader, AFolderSourceKnowsFilesByTheirPathAndStampsThem) {
    test::ScratchFolder scratchFolder("assets");
    const std::filesystem::path root = scratchFolder.path();
    std::filesystem::create_directories(root / "misc");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // reader looks.
    std::ofstream(root / "misc" / "a.txt") << "hello";
    AssetReader reader;
    reader.setAssetRoot(root.string());
    reader.addSearchPath("misc");
    auto path = reader.resolve("a.txt");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (root / "misc" / "a.txt").string());
    EXPECT_EQ(reader.resolve(*path), path) << "an absolute path is a file as it is";
    EXPECT_EQ(reader.readText("a.txt"), "hello");
    auto before = reader.stamp(*path);
    ASSERT_TRUE(before);
    // The text grows from 5 to 11 bytes, so the versions differ in length even if both are written
    // within one clock tick.
    std::ofstream(*path) << "hello again";
    EXPECT_NE(reader.stamp(*path), before);
    EXPECT_FALSE(reader.resolve("misc")) << "a folder is no asset";
}

class AssetSourceTextures : public render_test::RenderTest {};

TEST_F(AssetSourceTextures, PicturesComeThroughASourceThatIsNoFolderAndAreReadOnce) {
    auto png = imageCodec().encodePng(render_test::solidImage(4, 2, {255, 0, 0}));
    ASSERT_TRUE(png);
    auto source = std::make_unique<MemoryAssetSource>();
    // Taken before the move: ownership passes to the reader but the object stays where it is, so
    // its counter can still be read later.
    MemoryAssetSource& memory = *source;
    memory.put("misc/ball.png", std::string(png->begin(), png->end()));
    memory.put("misc/broken.png", "not a picture");
    auto& files = Director::instance().files();
    files.setSource(std::move(source));
    files.addSearchPath("misc");
    EXPECT_EQ(files.assetRoot(), "") << "no folder below which the assets lie";

    TextureCache& cache = Director::instance().textures();
    cache.prefetch({"ball.png", "broken.png"});
    Texture* ball = cache.get("ball.png");
    EXPECT_FALSE(ball->isPlaceholder());
    EXPECT_EQ(ball->width(), 4);
    // Drops the textures but not the decoded pixels, so the next get() builds a texture without
    // going back to the source.
    cache.purge();
    EXPECT_FALSE(cache.get("ball.png")->isPlaceholder());
    EXPECT_EQ(memory.reads("misc/ball.png"), 1) << "a kept picture of an unchanged asset is not read again";
    // The prefetch has already met the broken picture, but only the get() below may report it.
    EXPECT_TRUE(problems_.empty());
    EXPECT_TRUE(cache.get("broken.png")->isPlaceholder());
    EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace
