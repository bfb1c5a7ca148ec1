#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/backends/sdl/SurfaceImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Fonts are opened once per file and size and kept for the process.
TTF_Font* openFont(const std::string& file, int pointSize) {
    static const bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log(LogLevel::Error, "text", std::string("cannot start the text renderer: ") + TTF_GetError());
        return false;
    }();
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    static std::set<std::string> reported;
    if (!ready) return nullptr;
    auto key = std::make_pair(file, pointSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    auto path = Director::instance().files().resolve(file);
    TTF_Font* font = TTF_OpenFont(path ? path->c_str() : file.c_str(), pointSize);
    if (!font) {
        if (reported.insert(file).second) logAssetProblem("missing or broken font \"" + file + "\"; text not shown");
        return nullptr;
    }
    fonts.emplace(key, font);
    return font;
}

int wrapAlign(Label::Align align) {
    switch (align) {
        case Label::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case Label::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case Label::Align::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

const std::string& Label::defaultFontFile() {
    static const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return file;
}

Label* Label::create(const std::string& text, double fontSize, const std::string& fontFile) {
    auto* label = new Label();
    if (!label->initWithText(text, fontSize, fontFile)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithText(const std::string& text, double fontSize, const std::string& fontFile) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontSize_ = fontSize;
    fontFile_ = fontFile.empty() ? defaultFontFile() : fontFile;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setFontSize(double size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild();
}

void Label::setMaxLineWidth(double width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    rebuild();
}

void Label::setAlignment(Align align) {
    if (align == align_) return;
    align_ = align;
    rebuild();
}

void Label::rebuild() {
    setTexture(static_cast<Texture*>(nullptr));
    if (text_.empty()) return;
    TTF_Font* font = openFont(fontFile_, std::max(1, int(std::lround(fontSize_))));
    if (!font) return;

    TTF_SetFontWrappedAlign(font, wrapAlign(align_));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, static_cast<Uint32>(std::max(0.0, maxLineWidth_)));
    if (!surface) {
        log(LogLevel::Warning, "text", "cannot render text \"" + text_ + "\": " + TTF_GetError());
        return;
    }
    auto image = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (!image || image->empty()) return;
    setTexture(Texture::createFromImage(std::move(*image), "(text)"));
}

void Label::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["text"] = text_;
}

}  // namespace engine
