// The PNG decoder's bounds: what a header may declare, what the file's size
// must be able to hold, and a reason for every refusal.
#include <gtest/gtest.h>

#include "engine/backends/png/PngCodec.h"
#include "support/PngBytes.h"

namespace engine {
namespace {

// Tests the PNG decoder at its limits: a table of bad inputs, each with part of the reason it must
// give, and a round trip of pictures through the encoder. The noise comes from a fixed seed, so it
// is the same on each run and hardly compresses.
Image noise(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * height * 4);
    std::uint32_t state = 12345;
    for (auto& byte : image.rgba) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        byte = std::uint8_t(state >> 24);
    }
    return image;
}

struct Refused {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    std::vector<unsigned char> bytes;
    const char* reason;
};
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.label;
}

class RefusedPicture : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedPicture, IsRefusedWithItsReason) {
    std::string why;
    EXPECT_FALSE(PngCodec().decode(GetParam().bytes, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

// Keeping 20 bytes leaves the 8 of the signature, 8 of chunk length and type, and the width alone.
std::vector<unsigned char> cutShort(std::vector<unsigned char> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedPicture,
    ::testing::Values(Refused{"NotAPng", {'G', 'I', 'F', '8', '9', 'a'}, "not a PNG"},
                      Refused{"Giant", test::pngDeclaring(16384, 16384),
                              "16384 x 16384 pixels, more than the 4096 x 4096"},
                      Refused{"OneSideTooLong", test::pngDeclaring(4097, 16), "more than the 4096 x 4096"},
                      Refused{"LargestInTooFewBytes", test::pngDeclaring(4096, 4096),
                              "4096 x 4096 pixels, which 65 bytes cannot hold"},
                      // One bit a pixel: the smallest rows a header can declare still need
                      // more than 65 bytes at this size.
                      Refused{"GreyBitsInTooFewBytes", test::pngDeclaring(4096, 4096, test::kEmptyZlibStream, 1, 0),
                              "which 65 bytes cannot hold"},
                      Refused{"NoPixelData", test::pngDeclaring(8, 8), "its pixels cannot be decoded"},
                      Refused{"HeaderCut", cutShort(test::pngDeclaring(8, 8), 20), "its header cannot be read"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PngCodec, DecodesTheLargestPictureItAllowsAndSmallFilesOfPlainColour) {
    PngCodec codec;
    // The plain picture packs into a file far smaller than its pixels and must not be refused for
    // that.
    for (const Image& picture :
         {noise(4096, 4096), noise(1, 1), Image{2048, 2048, std::vector<std::uint8_t>(2048 * 2048 * 4, 0)}}) {
        auto png = codec.encodePng(picture);
        ASSERT_TRUE(png);
        std::string why;
        auto decoded = codec.decode(*png, why);
        ASSERT_TRUE(decoded) << picture.width << " x " << picture.height << ": " << why;
        EXPECT_EQ(decoded->width, picture.width);
        // Compared to a bool so that a mismatch does not print 67108864 bytes.
        EXPECT_EQ(decoded->rgba == picture.rgba, true);
    }
}

}  // namespace
}  // namespace engine
