#pragma once
// The standing peer: the same quads drawn by pixman (the compositor under
// cairo and the X server) into an a8r8g8b8 frame, as a user of pixman would
// write them: pictures converted once to premultiplied a8r8g8b8, each quad a
// composite with a transform and pixman's bilinear filter (PAD at the edges
// of an upright quad, whose covered pixels are composited exactly; NONE over
// a turned quad's bounding box), SRC for an opaque picture drawn opaque,
// OVER or ADD otherwise, tint and opacity as a solid (component-alpha when
// tinted) mask. Solid quads are filled rectangles, or two triangles when
// turned. What pixman does with this is pixman's business: its fast paths.
#include <pixman.h>

#include <map>
#include <vector>

#include "QuadRecorder.h"
#include "engine/render/Image.h"

namespace bench {

class PixmanFrame {
public:
    // A frame of width x height onto which the 960 x 640 design space is
    // stretched, as our rasterizer does.
    PixmanFrame(int width, int height);
    ~PixmanFrame();
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    // Converts the frame's pictures (once each) and works out every quad's
    // composite ahead, so draw() times pixman's work alone.
    void prepare(const RecordedFrame& frame);
    void draw(const RecordedFrame& frame);
    // The frame in our byte order (R, G, B, A), to look at or compare.
    engine::Image pixels() const;

private:
    struct Source {
        std::vector<std::uint32_t> argb;
        int width = 0, height = 0;
        bool opaque = false;
    };
    struct Composite;
    pixman_image_t* sourceImage(const engine::Quad& quad, int& originX, int& originY);
    pixman_image_t* solid(std::uint32_t premultiplied, bool componentAlpha);
    Composite compositeOf(const engine::Quad& quad);
    void run(const Composite& c);

    int width_, height_;
    std::vector<std::uint32_t> bits_;
    pixman_image_t* frame_ = nullptr;
    std::map<const engine::Texture*, Source> sources_;
    std::map<std::tuple<const engine::Texture*, int, int, int, int>, pixman_image_t*> views_;
    std::map<std::pair<std::uint32_t, bool>, pixman_image_t*> solids_;
    std::map<const RecordedFrame*, std::vector<Composite>> prepared_;
};

}  // namespace bench
