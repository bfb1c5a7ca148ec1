#pragma once
// PNG pictures through libspng: the game's assets, screenshots and captures.
#include "engine/render/ImageCodec.h"

namespace engine {

class PngCodec : public ImageCodec {
public:
    std::optional<Image> decode(const std::vector<unsigned char>& bytes) override;
    std::optional<std::vector<unsigned char>> encodePng(const Image& image) override;
};

}  // namespace engine
