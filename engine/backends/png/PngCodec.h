#pragma once
// PNG pictures through libspng: the game's assets, screenshots and captures.
// A picture is held to kLargestPicture from its header: too large, or more
// pixels than the file's size can hold, and it is refused unread.
#include "engine/render/ImageCodec.h"

namespace engine {

class PngCodec : public ImageCodec {
public:
    std::optional<Image> decode(const std::vector<unsigned char>& bytes, std::string& why) override;
    std::optional<std::vector<unsigned char>> encodePng(const Image& image) override;
};

}  // namespace engine
