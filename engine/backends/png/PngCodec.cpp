#include "engine/backends/png/PngCodec.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Deflate never packs more than about 1032 bytes into one, so a file smaller
// than its pixel rows divided by that cannot hold the picture it declares.
constexpr std::uint64_t kMostDeflateRatio = 1032;
// What libspng may keep of the chunks beside the pixels (text, colour
// profiles), decompressed text included: more than any picture needs.
constexpr std::size_t kLargestSideChunk = std::size_t(1) << 20;
constexpr std::size_t kSideChunksMemory = std::size_t(4) << 20;
// Screenshots and captures favour speed: the fastest deflate level with no
// row filters encodes a frame several times faster than the default, for
// files about a fifth larger.
constexpr int kFastCompression = 1;

using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

bool isPng(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

int channels(std::uint8_t colorType) {
    switch (colorType) {
        case SPNG_COLOR_TYPE_TRUECOLOR:
            return 3;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            return 4;
        default:  // grey, palette
            return 1;
    }
}

// The filtered rows the compressed stream must unpack to (without
// interlacing, which only adds to them).
std::uint64_t rowBytes(const spng_ihdr& header) {
    const std::uint64_t bits = std::uint64_t(header.width) * channels(header.color_type) * header.bit_depth;
    return std::uint64_t(header.height) * (1 + (bits + 7) / 8);
}

std::string declared(const spng_ihdr& header) {
    return std::to_string(header.width) + " x " + std::to_string(header.height);
}

// Why a header is refused before anything is allocated for it, or "".
std::string refusal(const spng_ihdr& header, std::size_t fileBytes) {
    const std::uint64_t side = std::uint64_t(kLargestPicture.side);
    if (header.width > side || header.height > side)
        return "it declares " + declared(header) + " pixels, more than the " + std::to_string(side) + " x " +
               std::to_string(side) + " a picture may have";
    const std::uint64_t decoded = std::uint64_t(header.width) * header.height * 4;
    if (decoded > kLargestPicture.decodedBytes)
        return "it declares " + declared(header) + " pixels, " + std::to_string(decoded >> 20) +
               " MB decoded, more than the " + std::to_string(kLargestPicture.decodedBytes >> 20) +
               " MB a picture may take";
    if (std::uint64_t(fileBytes) * kMostDeflateRatio < rowBytes(header))
        return "it declares " + declared(header) + " pixels, which " + std::to_string(fileBytes) + " bytes cannot hold";
    return "";
}

std::string spngError(const char* what, int code) {
    return std::string(what) + " (" + spng_strerror(code) + ")";
}

}  // namespace

std::optional<Image> PngCodec::decode(const std::vector<unsigned char>& bytes, std::string& why) {
    if (!isPng(bytes)) {
        why = "it is not a PNG file";
        return std::nullopt;
    }
    // Every chunk's CRC is still checked, and it covers the compressed pixel
    // data too, so the stream's own second checksum adds nothing but time.
    SpngContext ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), spng_ctx_free);
    if (!ctx) throw std::bad_alloc();
    int code = spng_set_chunk_limits(ctx.get(), kLargestSideChunk, kSideChunksMemory);
    if (code == 0) code = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (code == 0) code = spng_get_ihdr(ctx.get(), &header);
    if (code != 0) {
        why = spngError("its header cannot be read", code);
        return std::nullopt;
    }
    why = refusal(header, bytes.size());
    if (!why.empty()) return std::nullopt;
    std::size_t size = 0;
    code = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (code != 0) {
        why = spngError("its size cannot be worked out", code);
        return std::nullopt;
    }
    Image image;
    image.width = int(header.width);
    image.height = int(header.height);
    image.rgba.resize(size);
    code = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (code == SPNG_EMEM) throw std::bad_alloc();
    if (code != 0) {
        why = spngError("its pixels cannot be decoded", code);
        return std::nullopt;
    }
    return image;
}

std::optional<std::vector<unsigned char>> PngCodec::encodePng(const Image& image) {
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return std::nullopt;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kFastCompression);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    spng_ihdr header{};
    header.width = std::uint32_t(image.width);
    header.height = std::uint32_t(image.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(ctx.get(), &header) != 0 ||
        spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return std::nullopt;
    std::size_t size = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx.get(), &size, &error), std::free);
    if (!png || error != 0) return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(png.get());
    return std::vector<unsigned char>(bytes, bytes + size);
}

}  // namespace engine
