#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
void logSdlProblem(const std::string& what) { log(LogLevel::Error, "render", what + ": " + SDL_GetError()); }

Uint8 toByte(double unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

Image readBack(SDL_Renderer* renderer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
        logSdlProblem("cannot read the frame back");
        return {};
    }
    return image;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    self->window_ = window;
    self->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!self->renderer_) {
        log(LogLevel::Info, "render", std::string("no accelerated renderer (") + SDL_GetError() + "); using software");
        self->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!self->renderer_) {
        logSdlProblem("cannot create a renderer for the window");
        return nullptr;
    }
    // A stretched window looks smoother filtered; headless frames stay exact.
    self->linearFiltering_ = true;
    SDL_GetRendererOutputSize(self->renderer_, &self->outputWidth_, &self->outputHeight_);
    return self;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    self->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!self->surface_) {
        logSdlProblem("cannot create the off-screen frame");
        return nullptr;
    }
    self->renderer_ = SDL_CreateSoftwareRenderer(self->surface_);
    if (!self->renderer_) {
        logSdlProblem("cannot create the software renderer");
        return nullptr;
    }
    self->outputWidth_ = width;
    self->outputHeight_ = height;
    return self;
}

SdlRenderer::~SdlRenderer() {
    // Textures may outlive us (the cache is the director's); take our
    // handles back so they never call into a destroyed renderer.
    for (Texture* texture : uploaded_) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->rendererHandle));
        texture->rendererHandle = nullptr;
        texture->releaseHandle = nullptr;
    }
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

Size SdlRenderer::outputSize() const { return {double(outputWidth_), double(outputHeight_)}; }

bool SdlRenderer::prepareWindowTarget() {
    if (target_ && targetWidth_ == outputWidth_ && targetHeight_ == outputHeight_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth_,
                                outputHeight_);
    if (!target_) return false;
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    targetWidth_ = outputWidth_;
    targetHeight_ = outputHeight_;
    return true;
}

void SdlRenderer::beginFrame(Color3 clear) {
    if (window_) {
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
        // Drawing off-screen first lets readPixels see the frame after it was shown.
        SDL_SetRenderTarget(renderer_, prepareWindowTarget() ? target_ : nullptr);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawQuad(const Quad& quad) {
    if (quad.opacity <= 0 || quad.size.width == 0 || quad.size.height == 0) return;

    SDL_Texture* texture = nullptr;
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (quad.texture) {
        if (quad.texture->image().empty()) return;
        texture = textureFor(*quad.texture);
        if (!texture) return;
        const double w = quad.texture->width(), h = quad.texture->height();
        u0 = quad.source.x / w;
        u1 = (quad.source.x + quad.source.width) / w;
        v0 = quad.source.y / h;  // texture rows run top to bottom
        v1 = (quad.source.y + quad.source.height) / h;
        SDL_SetTextureBlendMode(texture, quad.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, quad.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }

    // Local corners (y up) with the texture coordinates they show.
    const struct { double x, y, u, v; } corners[4] = {
        {0, 0, u0, v1},
        {quad.size.width, 0, u1, v1},
        {quad.size.width, quad.size.height, u1, v0},
        {0, quad.size.height, u0, v0},
    };
    // Design space (origin bottom left) to output pixels (origin top left).
    const double sx = outputWidth_ / design_.width, sy = outputHeight_ / design_.height;
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, toByte(quad.opacity)};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = quad.transform.apply({corners[i].x, corners[i].y});
        vertices[i].position = {float(p.x * sx), float((design_.height - p.y) * sy)};
        vertices[i].color = color;
        vertices[i].tex_coord = {float(corners[i].u), float(corners[i].v)};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void SdlRenderer::endFrame() {
    if (!window_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    } else {
        // The back buffer is undefined once shown, so keep a copy now.
        lastFrame_ = readBack(renderer_, outputWidth_, outputHeight_);
    }
    SDL_RenderPresent(renderer_);
}

Image SdlRenderer::readPixels() {
    if (!window_) return readBack(renderer_, outputWidth_, outputHeight_);
    if (!target_) return lastFrame_;
    SDL_SetRenderTarget(renderer_, target_);
    Image frame = readBack(renderer_, targetWidth_, targetHeight_);
    SDL_SetRenderTarget(renderer_, nullptr);
    return frame;
}

SDL_Texture* SdlRenderer::textureFor(Texture& texture) {
    if (texture.rendererHandle && uploaded_.count(&texture))
        return static_cast<SDL_Texture*>(texture.rendererHandle);
    if (texture.rendererHandle) {
        // Uploaded by another renderer: hand it back there first.
        auto release = std::move(texture.releaseHandle);
        void* handle = std::exchange(texture.rendererHandle, nullptr);
        if (release) release(handle);
    }

    const Image& image = texture.image();
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!uploaded || SDL_UpdateTexture(uploaded, nullptr, image.rgba.data(), image.width * 4) != 0) {
        if (failedUploads_.insert(texture.key()).second)
            logSdlProblem("cannot upload picture \"" + texture.key() + "\"");
        if (uploaded) SDL_DestroyTexture(uploaded);
        return nullptr;
    }
    if (linearFiltering_) SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    texture.rendererHandle = uploaded;
    texture.releaseHandle = [this, owner = &texture](void* handle) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
        uploaded_.erase(owner);
    };
    uploaded_.insert(&texture);
    return uploaded;
}

}  // namespace engine
