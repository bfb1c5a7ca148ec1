#include "engine/render/Image.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

std::unique_ptr<ImageCodec>& installed() {
    static std::unique_ptr<ImageCodec> codec;
    return codec;
}

std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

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
    auto bytes = readFile(path);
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
