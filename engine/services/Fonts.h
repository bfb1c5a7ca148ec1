#pragma once
// Text turned into pixels, behind an interface like the other platform
// services: the core knows no font library. The null twin draws nothing, so
// a label without a font backend is an empty sprite.
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

struct TextRequest {
    enum class Align { Left, Center, Right };
    std::string text;      // UTF-8; '\n' breaks lines
    std::string fontFile;  // an asset name or an absolute path
    int pointSize = 24;
    int wrapWidth = 0;  // pixels; lines longer wrap at spaces, 0: only at '\n'
    Align align = Align::Left;
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // White text on a transparent picture, or nothing (the backend logs why).
    virtual std::optional<Image> render(const TextRequest& request) = 0;
};

class NullFontBackend : public FontBackend {
public:
    std::optional<Image> render(const TextRequest&) override { return std::nullopt; }
};

}  // namespace engine
