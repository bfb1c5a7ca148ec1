#pragma once
// The one drawing path. Everything is drawn as textured quads in design
// space (960 x 640, origin bottom left); the renderer stretches that to its
// output. The engine's Rasterizer implements it; tests record through it.
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Texture;

enum class Blend { Alpha, Additive };

struct Quad {
    Texture* texture = nullptr;  // nullptr: a solid rectangle
    Rect source;                 // in texture pixels (origin top left)
    Size size;                   // local size of the quad
    Affine transform;            // local (0,0)-(w,h), y up, to design space
    Color3 color;                // tint
    double opacity = 1;          // 0..1
    Blend blend = Blend::Alpha;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color3 clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;
    // The last finished frame at output size.
    virtual Image readPixels() = 0;
    virtual Size outputSize() const = 0;
};

// Walks the tree; nodes draw through it.
class RenderContext {
public:
    explicit RenderContext(Renderer& renderer) : renderer_(renderer) {}
    Renderer& renderer() { return renderer_; }
    void draw(const Quad& quad) { renderer_.drawQuad(quad); }

private:
    Renderer& renderer_;
};

}  // namespace engine
