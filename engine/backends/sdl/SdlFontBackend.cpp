/*
 * Renders text to images with fonts kept in a list ordered by last use. A render asks for its font
 * by file and size, which moves an open one to the front or opens it, closing the last when the
 * list is full. The image is then taken from a temporary surface.
 */
#include "engine/backends/sdl/SdlFontBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backends/sdl/SurfaceImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

int wrapAlign(TextRequest::Align align) {
    switch (align) {
        case TextRequest::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextRequest::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextRequest::Align::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

SdlFontBackend::SdlFontBackend() {
    started_ = TTF_Init() == 0;
    if (!started_) log(LogLevel::Error, "text", std::string("cannot start the text renderer: ") + TTF_GetError());
}

SdlFontBackend::~SdlFontBackend() {
    // Fonts must close before TTF_Quit shuts the library down.
    for (auto& open : fonts_) TTF_CloseFont(open.font);
    if (started_) TTF_Quit();
}

TTF_Font* SdlFontBackend::font(const std::string& file, int pointSize) {
    if (!started_) return nullptr;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->file != file || it->pointSize != pointSize) continue;
        // Splicing relinks the node without copying it, so `it` stays valid for the return.
        fonts_.splice(fonts_.begin(), fonts_, it);
        return it->font;
    }
    auto path = Director::instance().files().resolve(file);
    TTF_Font* opened = TTF_OpenFont(path ? path->c_str() : file.c_str(), pointSize);
    if (!opened) {
        // Reported once per file, whatever the size; the failure is not cached, so a later request
        // tries again.
        if (reported_.insert(file).second) logAssetProblem("missing or broken font \"" + file + "\"; text not shown");
        return nullptr;
    }
    // Evicting only after a successful open means a bad file costs no cached font; a ninth pair
    // closes the least recently used.
    if (fonts_.size() >= kMostOpen) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    fonts_.push_front({file, pointSize, opened});
    return opened;
}

std::optional<Image> SdlFontBackend::render(const TextRequest& request) {
    TTF_Font* f = font(request.fontFile, request.pointSize);
    if (!f) return std::nullopt;
    // Alignment is stored in the font, which later texts share, so each render sets it.
    TTF_SetFontWrappedAlign(f, wrapAlign(request.align));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, request.text.c_str(), white, static_cast<Uint32>(request.wrapWidth));
    if (!surface) {
        log(LogLevel::Warning, "text", "cannot render text \"" + request.text + "\": " + TTF_GetError());
        return std::nullopt;
    }
    auto image = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

}  // namespace engine
