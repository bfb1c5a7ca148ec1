#include "engine/backends/sdl/SdlFramePresenter.h"

#include <SDL.h>

#include <utility>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<SdlFramePresenter> SdlFramePresenter::create(SDL_Window* window, std::string& why) {
    std::unique_ptr<SdlFramePresenter> self(new SdlFramePresenter());
    // The frame is finished on the CPU; all that is left is one copy (a
    // stretch when the window was resized). SDL's software renderer does
    // that on the window's own surface, without the start-up time and memory
    // of a GL context (over a hundred milliseconds where GL itself runs in
    // software), neither for the renderer nor behind the window's surface.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    self->renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!self->renderer_) {
        why = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return self;
}

SdlFramePresenter::~SdlFramePresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

const char* SdlFramePresenter::backendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

bool SdlFramePresenter::prepareTexture(int width, int height) {
    if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
    if (texture_) SDL_DestroyTexture(std::exchange(texture_, nullptr));
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    // A window larger or smaller than the frame looks smoother filtered.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

void SdlFramePresenter::present(const Image& frame) {
    if (frame.empty()) return;
    if (!prepareTexture(frame.width, frame.height) ||
        SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4) != 0) {
        if (!std::exchange(warnedUpload_, true))
            log(LogLevel::Error, "render", std::string("cannot show the frame: ") + SDL_GetError());
        return;
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
