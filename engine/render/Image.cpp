#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spng.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/backends/sdl/SurfaceImage.h"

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

std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

bool isPng(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

std::optional<Image> decodePng(const std::vector<unsigned char>& bytes) {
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

// Anything else the image library reads (JPEG, ...).
std::optional<Image> decodeOther(const std::vector<unsigned char>& bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!loaded) return std::nullopt;
    auto image = imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

}  // namespace

std::optional<Image> loadImage(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    auto image = isPng(*bytes) ? decodePng(*bytes) : decodeOther(*bytes);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return false;
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return false;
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
        return false;
    std::size_t size = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx.get(), &size, &error), std::free);
    if (!png || error != 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.get(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace engine
