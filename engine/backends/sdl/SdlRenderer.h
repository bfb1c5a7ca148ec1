#pragma once
// The renderer on SDL's 2D API. Every quad becomes two textured triangles
// (SDL_RenderGeometry), so windowed and headless frames share one path:
// windowed draws through an accelerated renderer (software if none) into an
// off-screen target that is then shown; headless draws with the software
// renderer into a memory surface, so a frame can be read back exactly.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws into the window; the output follows the window's size.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // Draws into memory at the given output size; needs no display.
    static std::unique_ptr<SdlRenderer> createHeadless(int width = 960, int height = 640);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design space that is stretched to the output (960 x 640 by default).
    void setDesignSize(Size size) { design_ = size; }
    Size designSize() const { return design_; }

    void beginFrame(Color3 clear) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    Image readPixels() override;
    Size outputSize() const override;

    bool isHeadless() const { return surface_ != nullptr; }
    // The SDL renderer's name ("software", "opengl", ...), for the log.
    const char* backendName() const;

private:
    SdlRenderer() = default;
    bool prepareWindowTarget();
    SDL_Texture* textureFor(Texture& texture);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless only
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // windowed: the frame before it is shown
    int targetWidth_ = 0, targetHeight_ = 0;
    bool linearFiltering_ = false;
    bool software_ = false;
    bool warnedOversized_ = false;
    Size design_{960, 640};
    int outputWidth_ = 0, outputHeight_ = 0;
    // Frames kept when the window renderer cannot draw off-screen.
    Image lastFrame_;
    // Textures that hold one of our handles; released before we go.
    struct Upload {
        bool opaque = false;  // every pixel's alpha is full
    };
    std::unordered_map<Texture*, Upload> uploaded_;
    std::unordered_set<std::string> failedUploads_;  // by key, logged once
    // Scratch space for one quad's triangles, kept to avoid allocations.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
