#include "engine/render/Image.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

std::unique_ptr<ImageCodec>& installed() {
    static std::unique_ptr<ImageCodec> codec;
    return codec;
}

}  // namespace

std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path) {
    // One read of the whole file: a baked picture is decompressed at memory
    // speed, so reading it byte by byte would cost more than the pixels.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

void setImageCodec(std::unique_ptr<ImageCodec> codec) {
    installed() = std::move(codec);
}

ImageCodec& imageCodec() {
    if (installed()) return *installed();
    static NullImageCodec none;
    static std::once_flag told;
    std::call_once(told, [] { log(LogLevel::Error, "image", "no image codec is installed: pictures cannot be read"); });
    return none;
}

std::optional<Image> loadImage(const std::string& path) {
    auto bytes = readFileBytes(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    auto image = imageCodec().decode(*bytes);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return false;
    auto png = imageCodec().encodePng(image);
    if (!png) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png->data(), 1, png->size(), file) == png->size();
    return std::fclose(file) == 0 && written;
}

}  // namespace engine
