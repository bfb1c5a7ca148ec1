#pragma once
// Turning file bytes into pixels and pixels into PNG bytes, behind an
// interface like the other platform services: the engine's core knows no
// image library. One codec serves the process (pictures are decoded on
// worker threads too, so a codec keeps no state between calls); the null
// twin decodes nothing, so every picture becomes the missing-asset stand-in.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Nothing when the bytes are not a picture the codec reads.
    virtual std::optional<Image> decode(const std::vector<unsigned char>& bytes) = 0;
    // Nothing when the picture cannot be encoded.
    virtual std::optional<std::vector<unsigned char>> encodePng(const Image& image) = 0;
};

class NullImageCodec : public ImageCodec {
public:
    std::optional<Image> decode(const std::vector<unsigned char>&) override { return std::nullopt; }
    std::optional<std::vector<unsigned char>> encodePng(const Image&) override { return std::nullopt; }
};

// Installs the process's codec (a host does so before the first picture);
// nullptr puts the null twin back. Returns the codec in use.
void setImageCodec(std::unique_ptr<ImageCodec> codec);
ImageCodec& imageCodec();

}  // namespace engine
