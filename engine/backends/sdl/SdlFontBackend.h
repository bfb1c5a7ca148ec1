#pragma once
// Text through SDL_ttf. Fonts are opened once per file and size; the
// backend closes them, and the text renderer, when it goes.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/services/Fonts.h"

struct _TTF_Font;  // SDL_ttf's font

namespace engine {

class SdlFontBackend : public FontBackend {
public:
    SdlFontBackend();
    ~SdlFontBackend() override;
    SdlFontBackend(const SdlFontBackend&) = delete;
    SdlFontBackend& operator=(const SdlFontBackend&) = delete;

    std::optional<Image> render(const TextRequest& request) override;

private:
    _TTF_Font* font(const std::string& file, int pointSize);

    bool started_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace engine
