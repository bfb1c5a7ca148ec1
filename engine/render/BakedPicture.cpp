#include "engine/render/BakedPicture.h"

#include <lz4frame.h>
#include <lz4hc.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'C', 'K', 'P', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kTrailerBytes = 12;
constexpr std::uint32_t kOpaqueFlag = 1;
// As large as a picture the PNG decoder accepts (kLargestPicture); a file
// claiming more is refused before anything is allocated for it.
constexpr std::uint64_t kLargestSide = kLargestPicture.side;
// LZ4 never packs more than about 255 bytes into one, so a frame smaller than
// its content divided by that cannot hold the pixels it declares.
constexpr std::uint64_t kMostLz4Ratio = 256;

void putU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
std::uint32_t getU32(const unsigned char* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

using DecompressionContext = std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)>;

}  // namespace

std::string bakedPathFor(const std::string& picturePath) {
    constexpr std::string_view kPng = ".png";
    if (picturePath.size() <= kPng.size() || !picturePath.ends_with(kPng)) return {};
    return picturePath.substr(0, picturePath.size() - kPng.size()) + ".baked";
}

std::vector<unsigned char> encodeBakedPicture(const TexturePixels& pixels) {
    const Image& image = pixels.image;
    std::vector<unsigned char> content(image.rgba.begin(), image.rgba.end());
    content.resize(image.rgba.size() + kTrailerBytes);
    unsigned char* trailer = content.data() + image.rgba.size();
    putU32(trailer, std::uint32_t(image.width));
    putU32(trailer + 4, std::uint32_t(image.height));
    putU32(trailer + 8, pixels.opaque ? kOpaqueFlag : 0);

    // The same bytes every run: the frame carries no time or path, and the
    // high-compression level is fixed (slow to write once, as fast to read).
    LZ4F_preferences_t preferences{};
    preferences.frameInfo.blockSizeID = LZ4F_max4MB;
    // The checksum covers the compressed bytes, a few percent of the pixels'
    // size, rather than the pixels themselves: a damaged file is caught as
    // surely, and checking costs next to nothing beside the decompression.
    preferences.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    preferences.frameInfo.contentSize = content.size();
    preferences.compressionLevel = LZ4HC_CLEVEL_DEFAULT;
    preferences.favorDecSpeed = 1;
    std::vector<unsigned char> file(kHeaderBytes + LZ4F_compressFrameBound(content.size(), &preferences));
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    putU32(file.data() + 4, kVersion);
    const std::size_t written = LZ4F_compressFrame(file.data() + kHeaderBytes, file.size() - kHeaderBytes,
                                                   content.data(), content.size(), &preferences);
    if (LZ4F_isError(written)) return {};
    file.resize(kHeaderBytes + written);
    return file;
}

std::optional<TexturePixels> decodeBakedPicture(const std::vector<unsigned char>& bytes, std::string& problem) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "not a baked picture";
        return std::nullopt;
    }
    if (getU32(bytes.data() + 4) != kVersion) {
        problem = "baked by another version (" + std::to_string(getU32(bytes.data() + 4)) + ")";
        return std::nullopt;
    }
    LZ4F_dctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&raw, LZ4F_VERSION))) {
        problem = "no memory to decompress";
        return std::nullopt;
    }
    DecompressionContext context(raw, LZ4F_freeDecompressionContext);

    const unsigned char* in = bytes.data() + kHeaderBytes;
    std::size_t left = bytes.size() - kHeaderBytes;
    LZ4F_frameInfo_t info{};
    std::size_t used = left;
    if (const std::size_t hint = LZ4F_getFrameInfo(context.get(), &info, in, &used); LZ4F_isError(hint)) {
        problem = std::string("broken frame header: ") + LZ4F_getErrorName(hint);
        return std::nullopt;
    }
    in += used;
    left -= used;
    constexpr std::uint64_t kMostContent = kLargestPicture.decodedBytes + kTrailerBytes;
    if (info.blockChecksumFlag != LZ4F_blockChecksumEnabled || info.contentSize <= kTrailerBytes ||
        info.contentSize > kMostContent) {
        problem = "frame without a checksum or a sensible size";
        return std::nullopt;
    }
    if (std::uint64_t(left) * kMostLz4Ratio < info.contentSize) {
        problem = "it declares " + std::to_string(info.contentSize) + " bytes of pixels, which " +
                  std::to_string(bytes.size()) + " bytes cannot hold";
        return std::nullopt;
    }

    std::vector<std::uint8_t> content(static_cast<std::size_t>(info.contentSize));
    std::size_t produced = 0;
    for (;;) {
        std::size_t out = content.size() - produced, taken = left;
        const std::size_t hint = LZ4F_decompress(context.get(), content.data() + produced, &out, in, &taken, nullptr);
        if (LZ4F_isError(hint)) {
            problem = std::string("broken pixels: ") + LZ4F_getErrorName(hint);
            return std::nullopt;
        }
        produced += out;
        in += taken;
        left -= taken;
        if (hint == 0) break;  // the whole frame, every block's checksum matched
        if (taken == 0 && out == 0) {
            problem = "the file ends inside its pixels";
            return std::nullopt;
        }
    }
    if (left != 0 || produced != content.size()) {
        problem = "bytes past the pixels";
        return std::nullopt;
    }

    const std::size_t pixelBytes = content.size() - kTrailerBytes;
    const unsigned char* trailer = content.data() + pixelBytes;
    const std::uint64_t width = getU32(trailer), height = getU32(trailer + 4);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
        width * height * 4 != pixelBytes) {
        problem = "a size that does not match its pixels";
        return std::nullopt;
    }
    TexturePixels pixels;
    pixels.opaque = (getU32(trailer + 8) & kOpaqueFlag) != 0;
    pixels.image.width = int(width);
    pixels.image.height = int(height);
    content.resize(pixelBytes);
    pixels.image.rgba = std::move(content);
    return pixels;
}

}  // namespace engine
