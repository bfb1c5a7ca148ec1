#pragma once
// Pixels in memory: 8-bit RGBA, rows top to bottom.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    bool empty() const { return width == 0 || height == 0; }
};

// PNG (and other formats the codec knows) to and from files. Nothing when the
// file cannot be read or decoded, memory running out included, with the reason
// in `why` when given.
std::optional<Image> loadImage(const std::string& path, std::string* why = nullptr);
// The same from a file's bytes.
std::optional<Image> decodeImage(const std::vector<unsigned char>& bytes, std::string* why = nullptr);
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
