#include <fstream>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "render_test_support.h"

using namespace engine;
using namespace render_test;

namespace {

class TextureCacheTest : public RenderTest {};

TEST_F(TextureCacheTest, PngRoundTripKeepsRowsTopToBottom) {
    Image image = solidImage(3, 2, {10, 20, 30, 255});
    image.rgba[0] = 200;                   // top-left red
    image.rgba[(1 * 3 + 2) * 4 + 3] = 64;  // bottom-right half transparent
    writePicture("round.png", image);
    auto loaded = loadImage((folder_ / "round.png").string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
    EXPECT_EQ(loaded->rgba, image.rgba);
}

TEST_F(TextureCacheTest, SharesOneTexturePerName) {
    writePicture("ball.png", solidImage(8, 4, {255, 0, 0}));
    TextureCache& cache = Director::instance().textures();
    Texture* first = cache.get("ball.png");
    EXPECT_EQ(cache.get("ball.png"), first);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->width(), 8);
    EXPECT_EQ(first->height(), 4);
    EXPECT_TRUE(problems_.empty());
}

TEST_F(TextureCacheTest, PurgeSparesTexturesLiveSpritesHold) {
    writePicture("held.png", solidImage(4, 4, {0, 255, 0}));
    writePicture("loose.png", solidImage(4, 4, {0, 0, 255}));
    TextureCache& cache = Director::instance().textures();
    RefPtr<Sprite> sprite = Sprite::create("held.png");
    Texture* held = sprite->texture();
    cache.get("loose.png");
    AutoreleasePool::instance().drain();
    EXPECT_EQ(held->referenceCount(), 2);  // the cache and the sprite

    cache.purge();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(held->referenceCount(), 1);  // the sprite alone keeps it
    EXPECT_EQ(sprite->texture()->key(), "held.png");
    EXPECT_EQ(sprite->texture()->image().rgba[1], 255);
    // Asking again loads afresh rather than reviving the purged entry.
    EXPECT_NE(cache.get("held.png"), held);
}

struct BadPicture {
    const char* label;
    const char* name;
    const char* bytes;  // nullptr: the file does not exist
};
// Printed in ctest's listing by label rather than as raw bytes.
void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.label;
}

class BadPictureTest : public RenderTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, LogsOneLineAndShowsThePlaceholder) {
    const BadPicture& bad = GetParam();
    if (bad.bytes) std::ofstream(folder_ / bad.name, std::ios::binary) << bad.bytes;

    RefPtr<Sprite> first = Sprite::create(bad.name);
    RefPtr<Sprite> second = Sprite::create(bad.name);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->texture());
    EXPECT_TRUE(first->texture()->isPlaceholder());
    EXPECT_EQ(second->texture(), first->texture());
    EXPECT_EQ(first->contentSize(), (Size{64, 64}));
    EXPECT_EQ(first->textureName(), bad.name);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find(bad.name), std::string::npos) << problems_[0];
}

INSTANTIATE_TEST_SUITE_P(Pictures, BadPictureTest,
                         ::testing::Values(BadPicture{"Missing", "missing.png", nullptr},
                                           BadPicture{"NotAPicture", "garbage.png", "not a picture"},
                                           BadPicture{"Empty", "empty.png", ""},
                                           BadPicture{"SignatureOnly", "cut.png", "\x89PNG\r\n\x1a\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PlaceholderTexture, IsAVisibleChecker) {
    RefPtr<Texture> placeholder = Texture::createPlaceholder("x.png");
    ASSERT_EQ(placeholder->width(), 64);
    ASSERT_EQ(placeholder->height(), 64);
    EXPECT_TRUE(placeholder->isPlaceholder());
    const Image& image = placeholder->image();
    Rgba corner = pixelAt(image, 0, 0), next = pixelAt(image, 8, 0), below = pixelAt(image, 0, 8);
    EXPECT_TRUE(near(corner, {255, 0, 255}, 0));
    EXPECT_TRUE(near(next, {128, 128, 128}, 0));
    EXPECT_TRUE(near(below, {128, 128, 128}, 0));
    EXPECT_EQ(corner.a, 255);
}

}  // namespace

namespace {

// Decoded pictures outlive a purge (up to the budget): a screen shown again
// gets fresh textures without decoding its files a second time.
TEST_F(TextureCacheTest, PurgedPicturesComeBackWithoutASecondDecode) {
    writePicture("kept.png", solidImage(4, 4, {0, 255, 0}));
    TextureCache& cache = Director::instance().textures();
    RefPtr<Texture> before = cache.get("kept.png");
    EXPECT_EQ(cache.decodeCount(), 1u);
    cache.purge();
    Texture* after = cache.get("kept.png");
    EXPECT_NE(after, before.get());
    EXPECT_EQ(cache.decodeCount(), 1u);
    EXPECT_EQ(after->image().rgba, before->image().rgba);
}

TEST_F(TextureCacheTest, AFileChangedOnDiskIsDecodedAfresh) {
    writePicture("changing.png", solidImage(4, 4, {0, 255, 0}));
    TextureCache& cache = Director::instance().textures();
    cache.get("changing.png");
    cache.purge();
    writePicture("changing.png", solidImage(5, 4, {255, 0, 0}));  // another size: another file
    Texture* changed = cache.get("changing.png");
    EXPECT_EQ(cache.decodeCount(), 2u);
    EXPECT_EQ(changed->width(), 5);
    EXPECT_EQ(changed->image().rgba[0], 255);
}

// Over budget, the least recently used pictures are let go first.
TEST_F(TextureCacheTest, TheBudgetDropsTheLeastRecentlyUsedFirst) {
    TextureCache& cache = Director::instance().textures();
    const std::size_t onePicture = 16 * 16 * 4;
    cache.setKeptBytesBudget(2 * onePicture);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        writePicture(name, solidImage(16, 16, {1, 2, 3}));
        cache.get(name);
    }
    EXPECT_EQ(cache.keptBytes(), 2 * onePicture);
    cache.purge();
    cache.get("c.png");
    cache.get("b.png");
    EXPECT_EQ(cache.decodeCount(), 3u) << "the two most recent were kept";
    cache.get("a.png");
    EXPECT_EQ(cache.decodeCount(), 4u) << "the oldest was let go";
    EXPECT_LE(cache.keptBytes(), 2 * onePicture);
}

}  // namespace

namespace {

// A screen's pictures decoded ahead, several at once: asking for them then
// decodes nothing more, and a missing one is still reported once, by get().
TEST_F(TextureCacheTest, PrefetchDecodesAheadAndLeavesReportsToGet) {
    TextureCache& cache = Director::instance().textures();
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back(writePicture("p" + std::to_string(i) + ".png", solidImage(8, 8, {i, 0, 0})));
    names.push_back("missing.png");
    names.push_back("p0.png");  // named twice, decoded once
    cache.prefetch(names);
    EXPECT_EQ(cache.decodeCount(), 12u);
    EXPECT_TRUE(problems_.empty());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cache.get(names[i])->image().rgba[0], i);
    EXPECT_EQ(cache.decodeCount(), 12u);
    EXPECT_TRUE(cache.get("missing.png")->isPlaceholder());
    EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace

namespace {

// A kept picture whose file changed is replaced, not kept twice: the budget
// counts the new pixels alone, and letting everything go walks a clean list.
TEST_F(TextureCacheTest, PrefetchReplacesAKeptPictureWhoseFileChanged) {
    TextureCache& cache = Director::instance().textures();
    writePicture("changing.png", solidImage(4, 4, {0, 255, 0}));
    cache.prefetch({"changing.png"});
    writePicture("changing.png", solidImage(8, 4, {255, 0, 0}));  // another size: another file
    cache.prefetch({"changing.png"});
    EXPECT_EQ(cache.decodeCount(), 2u);
    EXPECT_EQ(cache.keptBytes(), std::size_t(8 * 4 * 4));
    cache.setKeptBytesBudget(0);
    EXPECT_EQ(cache.keptBytes(), 0u);
    EXPECT_EQ(cache.get("changing.png")->width(), 8);
}

}  // namespace
