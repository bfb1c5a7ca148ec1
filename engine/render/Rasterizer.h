#pragma once
// The engine's own drawing: every quad rasterized into a plain RGBA frame in
// memory, the same pixels whether a window shows them, a test reads them or
// a screenshot saves them. One pass per quad: each row gets its exact span
// of covered pixel centres, texture coordinates step in fixed point along
// it, and the span kernels (vector, or the scalar reference) do the rest.
//
// Upright pictures at their own size are sampled nearest (and copied row by
// row when opaque); turned or stretched ones are sampled bilinearly, as a
// player expects of a picture in a stretched window. Upright stretched ones
// (most of a frame drawn larger than the design size) take the separable
// kernel, with the same pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpanKernels.h"

namespace engine {

class Rasterizer : public Renderer {
public:
    enum class Kernels { Vector, Scalar };

    explicit Rasterizer(int width = 960, int height = 640, Kernels kernels = Kernels::Vector);

    // A frame of another size from the next frame on (a window that draws at
    // its own size); sides below 1 count as 1.
    void setOutputSize(int width, int height);
    // The design space that is stretched to the frame (960 x 640 by default).
    void setDesignSize(Size size) { design_ = size; }
    // Called with each finished frame (a window shows it).
    void setPresenter(std::function<void(const Image&)> present) { present_ = std::move(present); }

    void beginFrame(Color3 clear) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    Image readPixels() override { return frame_; }
    Size outputSize() const override { return {double(frame_.width), double(frame_.height)}; }

    // The last finished frame, RGBA rows top to bottom, alpha 255; read in
    // place by a host that shows it.
    const Image& frame() const { return frame_; }

private:
    struct Mapping;
    bool coversFrameOpaquely(const Quad& quad, const Mapping& m) const;
    void clearNow();
    void rasterize(const Quad& quad, const Mapping& m);
    void stretchUpright(const Quad& quad, const Mapping& m, const TextureWalk& walk, Modulation mod, SpanBlend mode);

    Image frame_;
    const SpanKernels& kernels_;
    Size design_{960, 640};
    Color3 clear_;
    bool clearPending_ = false;
    std::function<void(const Image&)> present_;
    std::vector<std::int32_t> rowStarts_;  // an upright stretch's texel row per frame row, reused
};

}  // namespace engine
