#include "engine/backends/png/PngCodec.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger than any picture the game ships; a file claiming more is refused
// before anything is allocated for it.
constexpr std::uint32_t kLargestSide = 16384;
// Screenshots and captures favour speed: the fastest deflate level with no
// row filters encodes a frame several times faster than the default, for
// files about a fifth larger.
constexpr int kFastCompression = 1;

using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

bool isPng(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace

std::optional<Image> PngCodec::decode(const std::vector<unsigned char>& bytes) {
    if (!isPng(bytes)) return std::nullopt;
    // Every chunk's CRC is still checked, and it covers the compressed pixel
    // data too, so the stream's own second checksum adds nothing but time.
    SpngContext ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), spng_ctx_free);
    if (!ctx || spng_set_image_limits(ctx.get(), kLargestSide, kLargestSide) != 0 ||
        spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0)
        return std::nullopt;
    spng_ihdr header{};
    std::size_t size = 0;
    if (spng_get_ihdr(ctx.get(), &header) != 0 || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0)
        return std::nullopt;
    Image image;
    image.width = int(header.width);
    image.height = int(header.height);
    image.rgba.resize(size);
    if (spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
        return std::nullopt;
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
