// Baked pictures: the file round-trips the pixels, refuses every kind of
// damage with a reason, and the texture cache reads it only when it is as
// new as its PNG, falling back to the PNG (with one line) when it is broken.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/BakedPicture.h"
#include "engine/render/Texture.h"
#include "engine/services/Assets.h"
#include "render_test_support.h"
#include "support/ScratchFolder.h"

using namespace engine;
using namespace render_test;

namespace {

TexturePixels pixelsOf(Image image, bool opaque) {
    TexturePixels pixels;
    pixels.image = std::move(image);
    pixels.opaque = opaque;
    return pixels;
}

// A picture no run-length trick flattens: every byte differs from its neighbour.
Image noisy(int width, int height) {
    Image image = solidImage(width, height, {});
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = std::uint8_t(i * 2654435761u >> 13);
    return image;
}

TEST(BakedPicture, RoundTripsPixelsAndOpacityInTheSameBytesEveryTime) {
    for (const auto& [image, opaque] : {std::pair{noisy(7, 3), false}, std::pair{solidImage(1, 1, {9, 8, 7}), true},
                                        std::pair{solidImage(300, 200, {1, 2, 3}), true}}) {
        const TexturePixels original = pixelsOf(image, opaque);
        const std::vector<unsigned char> file = encodeBakedPicture(original);
        EXPECT_EQ(encodeBakedPicture(original), file) << "baking is deterministic";
        std::string problem;
        const auto back = decodeBakedPicture(file, problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(back->image.width, image.width);
        EXPECT_EQ(back->image.height, image.height);
        EXPECT_EQ(back->image.rgba, image.rgba);
        EXPECT_EQ(back->opaque, opaque);
    }
    EXPECT_LT(encodeBakedPicture(pixelsOf(solidImage(300, 200, {1, 2, 3}), true)).size(), 2000u)
        << "flat pictures compress";
}

TEST(BakedPicture, RefusesDamageWithAReason) {
    const std::vector<unsigned char> good = encodeBakedPicture(pixelsOf(noisy(40, 30), false));
    auto changed = [&](auto edit) {
        std::vector<unsigned char> bytes = good;
        edit(bytes);
        return bytes;
    };
    TexturePixels lying = pixelsOf(noisy(4, 4), false);
    lying.image.width = 5;  // the trailer says 5 x 4, the pixels are 4 x 4
    const struct {
        const char* label;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
        {"another version", changed([](auto& b) { b[4] = 2; })},
        {"header only", changed([](auto& b) { b.resize(8); })},
        {"cut in the frame header", changed([](auto& b) { b.resize(12); })},
        {"cut in the pixels", changed([](auto& b) { b.resize(b.size() / 2); })},
        {"cut before the checksum", changed([](auto& b) { b.resize(b.size() - 2); })},
        {"a pixel byte flipped", changed([](auto& b) { b[b.size() / 2] ^= 0x40; })},
        {"the size in the frame header changed", changed([](auto& b) { b[8 + 6] ^= 1; })},
        {"bytes past the end", changed([](auto& b) { b.push_back(0); })},
        {"a size that does not fit its pixels", encodeBakedPicture(lying)},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(decodeBakedPicture(c.bytes, problem)) << c.label;
        EXPECT_FALSE(problem.empty()) << c.label;
    }
}

// A frame header that declares the largest picture over a few hundred bytes
// is refused before its 64 MB are allocated; one beyond the largest is
// refused however it compresses.
TEST(BakedPicture, AFrameTooSmallForThePixelsItDeclaresIsRefusedUnread) {
    std::vector<unsigned char> bomb = encodeBakedPicture(pixelsOf(solidImage(4096, 4096, {}), true));
    bomb.resize(300);
    std::string problem;
    EXPECT_FALSE(decodeBakedPicture(bomb, problem));
    EXPECT_NE(problem.find("which 300 bytes cannot hold"), std::string::npos) << problem;

    problem.clear();
    EXPECT_FALSE(decodeBakedPicture(encodeBakedPicture(pixelsOf(solidImage(4097, 16, {}), true)), problem));
    EXPECT_FALSE(problem.empty());
}

TEST(BakedPicture, BelongsToAPngOnly) {
    EXPECT_EQ(bakedPathFor("misc/ball.png"), "misc/ball.baked");
    EXPECT_EQ(bakedPathFor("/a/b.c/d.png"), "/a/b.c/d.baked");
    EXPECT_EQ(bakedPathFor("photo.jpg"), "");
    EXPECT_EQ(bakedPathFor(".png"), "");
}

class BakedCacheTest : public RenderTest {
protected:
    // A PNG of one colour and, beside it, a baked file of another, so the
    // texture shows which one was read.
    void pictureWithBaked(const std::string& name, const std::vector<unsigned char>& baked) {
        writePicture(name, solidImage(4, 4, {200, 0, 0}));
        const std::string png = (folder_ / name).string();
        engine::test::writeFile(bakedPathFor(png), std::string(baked.begin(), baked.end()));
    }
    static std::vector<unsigned char> blueBaked() {
        return encodeBakedPicture(pixelsOf(solidImage(4, 4, {0, 0, 200}), true));
    }
    void age(const std::string& name, std::chrono::seconds by) {
        const std::filesystem::path path = bakedPathFor((folder_ / name).string());
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - by);
    }
};

TEST_F(BakedCacheTest, ReadsTheBakedFileWhenItIsAsNewAsThePng) {
    pictureWithBaked("fresh.png", blueBaked());
    Texture* texture = Director::instance().textures().get("fresh.png");
    EXPECT_EQ(pixelAt(texture->image(), 0, 0).b, 200);
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_TRUE(problems_.empty());
}

TEST_F(BakedCacheTest, AnOlderBakedFileIsPassedOverForThePng) {
    pictureWithBaked("edited.png", blueBaked());
    age("edited.png", std::chrono::seconds(10));
    Texture* texture = Director::instance().textures().get("edited.png");
    EXPECT_EQ(pixelAt(texture->image(), 0, 0).r, 200);
    EXPECT_TRUE(problems_.empty()) << "a stale baked file is not a fault";
}

// A device's packaged assets have no times (or all the same one): the baked
// file is read through the same reader, and the PNG is never opened.
TEST_F(BakedCacheTest, APackagedBakedFileIsReadThroughTheAssetReader) {
    const std::vector<unsigned char> baked = blueBaked();
    auto source = std::make_unique<MemoryAssetSource>();
    source->put("misc/ball.png", "a PNG that must not be needed");
    source->put("misc/ball.baked", std::string(baked.begin(), baked.end()));
    MemoryAssetSource& packaged = *source;
    Director::instance().files().setSource(std::move(source));
    Director::instance().files().addSearchPath("misc");
    Texture* texture = Director::instance().textures().get("ball.png");
    EXPECT_EQ(pixelAt(texture->image(), 0, 0).b, 200);
    EXPECT_EQ(packaged.reads("misc/ball.png"), 0);
    EXPECT_EQ(packaged.reads("misc/ball.baked"), 1);
    EXPECT_TRUE(problems_.empty());
}

// Broken, through get() and through prefetch: one line naming the baked
// file, and the PNG's pixels on screen.
TEST_F(BakedCacheTest, ABrokenBakedFileLogsOneLineAndThePngIsShown) {
    std::vector<unsigned char> broken = blueBaked();
    broken[broken.size() / 2] ^= 0x11;
    for (bool ahead : {false, true}) {
        const std::string name = ahead ? "ahead.png" : "asked.png";
        pictureWithBaked(name, broken);
        problems_.clear();
        if (ahead) Director::instance().textures().prefetch({name});
        Texture* texture = Director::instance().textures().get(name);
        EXPECT_FALSE(texture->isPlaceholder()) << name;
        EXPECT_EQ(pixelAt(texture->image(), 0, 0).r, 200) << name;
        ASSERT_EQ(problems_.size(), 1u) << name;
        EXPECT_NE(problems_[0].find(bakedPathFor(name)), std::string::npos) << problems_[0];
    }
}

}  // namespace
