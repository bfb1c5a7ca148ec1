#pragma once
// Text through SDL_ttf. Fonts stay open between texts, but only the few
// file-and-size pairs used last (a screen that animates its font size would
// otherwise open one font per size, for good); the backend closes them, and
// the text renderer, when it goes.
#include <cstddef>
#include <list>
#include <set>
#include <string>

#include "engine/services/Fonts.h"

struct _TTF_Font;  // SDL_ttf's font

namespace engine {

class SdlFontBackend : public FontBackend {
public:
    SdlFontBackend();
    ~SdlFontBackend() override;
    SdlFontBackend(const SdlFontBackend&) = delete;
    SdlFontBackend& operator=(const SdlFontBackend&) = delete;

    // Enough for every size one screen uses at once.
    static constexpr std::size_t kMostOpen = 8;

    std::optional<Image> render(const TextRequest& request) override;
    std::size_t openFonts() const { return fonts_.size(); }

private:
    struct OpenFont {
        std::string file;
        int pointSize;
        _TTF_Font* font;
    };
    _TTF_Font* font(const std::string& file, int pointSize);

    bool started_ = false;
    std::list<OpenFont> fonts_;  // the one used last first
    std::set<std::string> reported_;
};

}  // namespace engine
