// Frames written as PNG beside the game: the same bytes as a PNG saved on
// the spot, in the order handed in, and every failure answered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "render_test_support.h"
#include "support/ScratchFolder.h"

using engine::PngWriter;

namespace {

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A frame that differs in every row from the other frames of a test.
engine::Image frame(int seed) {
    engine::Image image = render_test::solidImage(96, 64, {seed * 40 % 256, 90, 200 - seed});
    for (std::size_t i = 0; i < image.rgba.size(); i += 7) image.rgba[i] = std::uint8_t(i * (seed + 3));
    return image;
}

}  // namespace

TEST(PngWriter, WritesTheBytesSavePngWritesInTheOrderHandedIn) {
    engine::test::ScratchFolder folder("png-writer");
    // Six frames over four files: the files written twice keep the later frame.
    const std::vector<std::pair<int, std::string>> frames{{0, "a.png"}, {1, "b.png"},   {2, "a.png"},
                                                          {3, "c.png"}, {4, "./b.png"}, {5, "d.png"}};
    {
        PngWriter writer(3);
        for (const auto& [seed, name] : frames) ASSERT_TRUE(writer.save(frame(seed), folder.file(name))) << name;
        EXPECT_TRUE(writer.finish().empty());
        EXPECT_EQ(writer.pending(), 0u);
    }
    for (const auto& [seed, name] : {std::pair{2, "a.png"}, {4, "b.png"}, {3, "c.png"}, {5, "d.png"}}) {
        ASSERT_TRUE(engine::savePng(frame(seed), folder.file("reference.png")));
        EXPECT_EQ(bytesOf(folder.file(name)), bytesOf(folder.file("reference.png"))) << name;
    }
}

TEST(PngWriter, AFileThatCannotBeOpenedIsRefusedAtOnceAndAFailedWriteIsAnsweredOnce) {
    engine::test::ScratchFolder folder("png-writer");
    PngWriter writer;
    EXPECT_FALSE(writer.save(frame(0), folder.file("no-such-folder/a.png")));
    EXPECT_FALSE(writer.save(engine::Image{}, folder.file("empty.png")));
    // The device that is always full opens, and every write to it fails.
    ASSERT_TRUE(writer.save(frame(1), "/dev/full"));
    ASSERT_TRUE(writer.save(frame(2), folder.file("fine.png")));
    EXPECT_EQ(writer.finish(), std::vector<std::string>{"/dev/full"});
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_TRUE(engine::loadImage(folder.file("fine.png")));
}
