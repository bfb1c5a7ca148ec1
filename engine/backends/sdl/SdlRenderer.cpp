#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
void logSdlProblem(const std::string& what) {
    log(LogLevel::Error, "render", what + ": " + SDL_GetError());
}

Uint8 toByte(double unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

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
    SDL_RendererInfo info;
    self->software_ = SDL_GetRendererInfo(self->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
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
    self->software_ = true;
    return self;
}

SdlRenderer::~SdlRenderer() {
    // Textures may outlive us (the cache is the director's); take our
    // handles back so they never call into a destroyed renderer.
    for (auto& [texture, upload] : uploaded_) {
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

Size SdlRenderer::outputSize() const {
    return {double(outputWidth_), double(outputHeight_)};
}

bool SdlRenderer::prepareWindowTarget() {
    if (target_ && targetWidth_ == outputWidth_ && targetHeight_ == outputHeight_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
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
        // An opaque picture drawn fully opaque needs no blending; copying is
        // many times faster in the software renderer (a background, say).
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (quad.blend == Blend::Additive)
            mode = SDL_BLENDMODE_ADD;
        else if (quad.opacity >= 1 && uploaded_.find(quad.texture)->second.opaque)
            mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, quad.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }

    // Design space (origin bottom left) to output pixels (origin top left).
    const double sx = outputWidth_ / design_.width, sy = outputHeight_ / design_.height;
    auto toOutput = [&](double x, double y) {
        Vec2 p = quad.transform.apply({x, y});
        return Vec2{p.x * sx, (design_.height - p.y) * sy};
    };
    const double w = quad.size.width, h = quad.size.height;
    const Vec2 origin = toOutput(0, 0), alongU = toOutput(w, 0) - origin, alongV = toOutput(0, h) - origin;

    // Quads whose edges run along the output's axes, with the picture upright
    // or mirrored, are the common case; SDL's software renderer turns such a
    // pair of triangles into one fast rectangle copy when their shared
    // diagonal runs from the top-left to the bottom-right corner. Everything
    // else stays on the triangle path, which a quarter turn must: the
    // rectangle copy would ignore that the picture's axes are swapped, and
    // so must an additive solid quad, whose rectangle fill would not add.
    constexpr double kAligned = 1e-6;
    const bool upright = std::abs(alongU.y) < kAligned && std::abs(alongV.x) < kAligned;
    const bool asRectangle = upright && (texture || quad.blend != Blend::Additive);
    const Vec2 diagonal = alongU + alongV;  // corner 0 to corner 2
    const bool diagonalIsTopLeftToBottomRight = diagonal.x * diagonal.y > 0;
    const bool splitAlongFirstDiagonal = asRectangle == diagonalIsTopLeftToBottomRight;

    // The software triangle filler keeps texture coordinates times triangle
    // area in 32 bits and reads stray memory once that overflows (large
    // triangles over large pictures). Cut such quads into a grid of smaller
    // ones; the rectangle copy has no such limit.
    const double triangleArea = std::abs(alongU.x * alongV.y - alongU.y * alongV.x) / 2;
    if (!std::isfinite(triangleArea) || triangleArea == 0) return;
    int cells = 1;
    if (software_ && !asRectangle) {
        const double extent = texture ? std::max(quad.texture->width(), quad.texture->height()) : 255;
        constexpr double kSafeProduct = double(1 << 26);  // a quarter of where it overflows
        constexpr double kMostCells = 64;
        const double needed = std::ceil(std::sqrt(triangleArea * extent / kSafeProduct));
        if (needed > kMostCells) {
            // Thousands of times the screen: nothing sensible to show, and
            // not worth the risk of the overflow.
            if (!std::exchange(warnedOversized_, true))
                log(LogLevel::Warning, "render",
                    "not drawing an oversized quad (" + (texture ? quad.texture->key() : "solid") + ")");
            return;
        }
        cells = std::max(1, int(needed));
    }

    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, toByte(quad.opacity)};
    const int side = cells + 1;
    vertices_.resize(std::size_t(side) * side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const double fu = double(column) / cells, fv = double(row) / cells;
            const Vec2 p = origin + alongU * fu + alongV * fv;
            SDL_Vertex& vertex = vertices_[std::size_t(row) * side + column];
            vertex.position = {float(p.x), float(p.y)};
            vertex.color = color;
            // Local y runs up the picture while texture rows run down.
            vertex.tex_coord = {float(u0 + (u1 - u0) * fu), float(v1 + (v0 - v1) * fv)};
        }
    }
    indices_.clear();
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int c0 = row * side + column, c1 = c0 + 1, c2 = c0 + side + 1, c3 = c0 + side;
            if (splitAlongFirstDiagonal)
                indices_.insert(indices_.end(), {c0, c1, c2, c0, c2, c3});
            else
                indices_.insert(indices_.end(), {c0, c1, c3, c1, c2, c3});
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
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
    if (texture.rendererHandle && uploaded_.contains(&texture))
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
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    uploaded_[&texture] = Upload{opaque};
    return uploaded;
}

}  // namespace engine
