#pragma once
// Shows finished frames in a window: each frame is uploaded once into a
// streaming texture and stretched to the window (smoothly) by SDL's
// renderer. Drawing itself happens in
// the engine's rasterizer, so the window shows the very pixels a headless
// run or a screenshot sees.
#include <memory>
#include <string>

#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlFramePresenter {
public:
    // Nothing (with the reason in why) when the window gets no renderer.
    static std::unique_ptr<SdlFramePresenter> create(SDL_Window* window, std::string& why);
    ~SdlFramePresenter();
    SdlFramePresenter(const SdlFramePresenter&) = delete;
    SdlFramePresenter& operator=(const SdlFramePresenter&) = delete;

    void present(const Image& frame);
    // The SDL renderer's name ("opengl", "software", ...), for the log.
    const char* backendName() const;

private:
    SdlFramePresenter() = default;
    bool prepareTexture(int width, int height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool warnedUpload_ = false;
};

}  // namespace engine
