#pragma once
// Turning file bytes into pixels and pixels into PNG bytes, behind an
// interface like the other platform services: the engine's core knows no
// image library. One codec serves the process (pictures are decoded on
// worker threads too, so a codec keeps no state between calls); the null
// twin decodes nothing, so every picture becomes the missing-asset stand-in.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// The largest picture the game decodes. The game's own are at most a screen
// wide; a file that declares more is refused from its header, before anything
// is allocated for it, so a few bytes cannot ask for gigabytes.
struct PictureLimit {
    int side = 4096;                                   // pixels, either way
    std::size_t decodedBytes = std::size_t(64) << 20;  // RGBA, 4 bytes a pixel
    std::size_t fileBytes = std::size_t(128) << 20;    // what is read from disk at all
};
inline constexpr PictureLimit kLargestPicture{};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Nothing when the bytes are not a picture the codec reads, with the
    // reason in `why`.
    virtual std::optional<Image> decode(const std::vector<unsigned char>& bytes, std::string& why) = 0;
    // Nothing when the picture cannot be encoded.
    virtual std::optional<std::vector<unsigned char>> encodePng(const Image& image) = 0;
};

class NullImageCodec : public ImageCodec {
public:
    std::optional<Image> decode(const std::vector<unsigned char>&, std::string& why) override {
        why = "no image codec is installed";
        return std::nullopt;
    }
    std::optional<std::vector<unsigned char>> encodePng(const Image&) override { return std::nullopt; }
};

// Installs the process's codec (a host does so before the first picture);
// nullptr puts the null twin back. Returns the codec in use.
void setImageCodec(std::unique_ptr<ImageCodec> codec);
ImageCodec& imageCodec();

}  // namespace engine
