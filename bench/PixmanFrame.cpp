/*
 * Reduces recorded quads to pixman calls and replays them. prepare() turns each visible quad into
 * a Composite and stores the list under the frame's address; draw() clears the buffer and runs
 * that list in recorded order, preparing it first if the address is new. Converted pictures, views
 * into them and solid colours are cached and shared between composites, so run() sets a view's
 * transform, filter and repeat again before each use. A frame whose quads change needs another
 * prepare().
 */
#include "PixmanFrame.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/Texture.h"

namespace bench {

using engine::Quad;
using engine::Vec2;

// Holds borrowed image pointers: views_ and solids_ own the references, so a Composite can be
// copied and dropped freely.
struct PixmanFrame::Composite {
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* source = nullptr;  // picture view or solid colour
    pixman_image_t* mask = nullptr;
    pixman_transform_t transform{};
    bool transformed = false;
    pixman_repeat_t repeat = PIXMAN_REPEAT_PAD;
    int x = 0, y = 0, w = 0, h = 0;  // destination box
    bool triangles = false;
    pixman_triangle_t pair[2]{};
};

namespace {

constexpr double kDesignWidth = 960, kDesignHeight = 640;

// Swaps the lowest and third bytes and keeps the other two, so 0xFF030201 becomes 0xFF010203.
// Applying it twice gives the input back, which is why pixels() uses it for the way out as well.
std::uint32_t toArgb(std::uint32_t rgba) {
    return (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu);
}

// R, G, B, A from the low byte up, each times the opacity.
std::uint32_t premultipliedColour(engine::Color3 colour, double opacity) {
    // Alpha is scaled like the channels: at opacity 0.5 a channel of 200 becomes 100 and alpha
    // 128.
    auto byte = [&](double value) { return std::uint32_t(std::lround(value * opacity)); };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(255) << 24;
}

// The first pixel whose centre is at or past x, as our rasterizer counts.
int firstCentreFrom(double x, int limit) {
    // Pixel 2 has its centre at 2.5, so x = 2.5 gives 2 and x = 2.6 gives 3. Using this for both
    // ends of a box makes quads that share an edge meet without a gap or an overlap.
    return std::clamp(int(std::ceil(x - 0.5)), 0, limit);
}

}  // namespace

PixmanFrame::PixmanFrame(int width, int height) : width_(width), height_(height), bits_(std::size_t(width) * height) {
    // pixman draws straight into bits_, which must therefore keep its size. The stride is in
    // bytes.
    frame_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits_.data(), width * 4);
}

PixmanFrame::~PixmanFrame() {
    // The images are released here, before the members holding the pixels they point to are
    // destroyed.
    for (auto& [key, image] : views_) pixman_image_unref(image);
    for (auto& [key, image] : solids_) pixman_image_unref(image);
    pixman_image_unref(frame_);
}

pixman_image_t* PixmanFrame::solid(std::uint32_t premultiplied, bool componentAlpha) {
    // The flag is part of the key because it is set on the image itself: one colour used both as a
    // fill and as a tint needs two images.
    auto [it, added] = solids_.try_emplace({premultiplied, componentAlpha}, nullptr);
    if (added) {
        // Widens 8 bits to 16 so that the ends match: 255 * 257 = 65535.
        auto channel = [&](int i) { return std::uint16_t((premultiplied >> (8 * i) & 0xFF) * 257); };
        const pixman_color_t colour{channel(0), channel(1), channel(2), channel(3)};
        it->second = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(it->second, componentAlpha ? 1 : 0);
    }
    return it->second;
}

pixman_image_t* PixmanFrame::sourceImage(const Quad& quad, int& originX, int& originY) {
    const engine::Texture* texture = quad.texture;
    // Map entries stay put when others are added, and argb is filled once, so views may keep
    // pointers into it.
    Source& source = sources_[texture];
    if (source.argb.empty()) {
        const engine::TexturePixels& pixels = texture->pixels();
        source.width = pixels.image.width;
        source.height = pixels.image.height;
        source.opaque = pixels.opaque;
        const std::uint32_t* texels = pixels.texels();
        source.argb.resize(std::size_t(source.width) * source.height);
        std::transform(texels, texels + source.argb.size(), source.argb.begin(), toArgb);
    }
    // The source rectangle as a view of its own, so PAD clamps to it as our
    // rasterizer clamps to the source rectangle.
    const engine::Rect& r = quad.source;
    // Rounded outwards and kept at least one texel wide: x = 10.5 with width 20 in a 64-texel
    // picture gives the view 10 to 31.
    originX = std::clamp(int(std::floor(r.x)), 0, source.width - 1);
    originY = std::clamp(int(std::floor(r.y)), 0, source.height - 1);
    const int endX = std::clamp(int(std::ceil(r.x + r.width)), originX + 1, source.width);
    const int endY = std::clamp(int(std::ceil(r.y + r.height)), originY + 1, source.height);
    auto [it, added] = views_.try_emplace({texture, originX, originY, endX, endY}, nullptr);
    if (added)
        it->second = pixman_image_create_bits(PIXMAN_a8r8g8b8, endX - originX, endY - originY,
                                              source.argb.data() + std::size_t(originY) * source.width + originX,
                                              source.width * 4);
    return it->second;
}

PixmanFrame::Composite PixmanFrame::compositeOf(const Quad& quad) {
    Composite c;
    const double kx = width_ / kDesignWidth, ky = height_ / kDesignHeight;
    auto toOutput = [&](double x, double y) {
        const Vec2 p = quad.transform.apply({x, y});
        // Design y grows upwards and output y downwards. At 1920 x 1080 the factors are 2 and
        // 1.6875, so (480, 320) lands on (960, 540).
        return Vec2{p.x * kx, (kDesignHeight - p.y) * ky};
    };
    const double w = quad.size.width, h = quad.size.height;
    const Vec2 origin = toOutput(0, h), across = toOutput(w, h) - origin, down = toOutput(0, 0) - origin;
    // Mirrored quads still count as upright; a quarter turn doesn't, as its across edge is
    // vertical.
    const bool upright = across.y == 0 && down.x == 0;
    const double xs[] = {origin.x, origin.x + across.x, origin.x + down.x, origin.x + across.x + down.x};
    const double ys[] = {origin.y, origin.y + across.y, origin.y + down.y, origin.y + across.y + down.y};
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    if (upright) {
        // Edges at 10.2 and 20.7 give x = 10 and w = 11.
        c.x = firstCentreFrom(left, width_), c.y = firstCentreFrom(top, height_);
        c.w = firstCentreFrom(right, width_) - c.x, c.h = firstCentreFrom(bottom, height_) - c.y;
    } else {
        c.x = std::clamp(int(std::floor(left)), 0, width_), c.y = std::clamp(int(std::floor(top)), 0, height_);
        c.w = std::clamp(int(std::ceil(right)), 0, width_) - c.x,
        c.h = std::clamp(int(std::ceil(bottom)), 0, height_) - c.y;
    }
    const double opacity = std::clamp(quad.opacity, 0.0, 1.0);
    const bool additive = quad.blend == engine::Blend::Additive;

    if (!quad.texture) {
        c.source = solid(premultipliedColour(quad.color, opacity), false);
        c.op = additive ? PIXMAN_OP_ADD : opacity >= 1 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        if (!upright) {
            auto point = [](Vec2 p) {
                return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
            };
            const Vec2 a = origin, b = origin + across, d = origin + down, e = origin + across + down;
            c.triangles = true;
            // SRC would replace the partly covered edge pixels instead of blending them.
            c.op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
            c.pair[0] = {point(a), point(b), point(e)};
            c.pair[1] = {point(a), point(e), point(d)};
        }
        return c;
    }

    int originX = 0, originY = 0;
    c.source = sourceImage(quad, originX, originY);
    const Source& source = sources_[quad.texture];
    const bool tinted = quad.color.r != 255 || quad.color.g != 255 || quad.color.b != 255;
    // A tint scales each channel by its own factor, so it needs component alpha; opacity alone
    // needs just an alpha value.
    if (tinted)
        c.mask = solid(premultipliedColour(quad.color, opacity), true);
    else if (opacity < 1)
        c.mask = solid(std::uint32_t(std::lround(opacity * 255)) << 24, false);
    // SRC would also overwrite the corners of a turned quad's box, which lie outside the picture.
    c.op = additive ? PIXMAN_OP_ADD : source.opaque && !c.mask && upright ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    c.repeat = upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;

    // Destination pixel to source texel: the picture's unit square spans
    // across and down from origin, and the source rectangle within the view.
    const double det = across.x * down.y - across.y * down.x;
    const double ia = down.y / det, ib = -down.x / det, ic = -across.y / det, id = across.x / det;
    const engine::Rect& r = quad.source;
    // Inverse edges times source size. A 64-texel width drawn 128 pixels wide from x = 100 gives
    // m00 = 0.5; with r.x = 10.5 and originX = 10, t0 is 0.5 - 50 = -49.5, so output x = 100 maps
    // to 0.5 in the view.
    const double m00 = r.width * ia, m01 = r.width * ib, m10 = r.height * ic, m11 = r.height * id;
    const double t0 = r.x - originX - (m00 * origin.x + m01 * origin.y);
    const double t1 = r.y - originY - (m10 * origin.x + m11 * origin.y);
    pixman_transform_init_identity(&c.transform);
    c.transform.matrix[0][0] = pixman_double_to_fixed(m00);
    c.transform.matrix[0][1] = pixman_double_to_fixed(m01);
    c.transform.matrix[0][2] = pixman_double_to_fixed(t0);
    c.transform.matrix[1][0] = pixman_double_to_fixed(m10);
    c.transform.matrix[1][1] = pixman_double_to_fixed(m11);
    c.transform.matrix[1][2] = pixman_double_to_fixed(t1);
    c.transformed = true;
    return c;
}

void PixmanFrame::prepare(const RecordedFrame& frame) {
    std::vector<Composite>& composites = prepared_[&frame];
    composites.clear();
    for (const Quad& quad : frame.quads) {
        // Written as a negation so that a NaN opacity is skipped too.
        if (!(quad.opacity > 0) || quad.size.width == 0 || quad.size.height == 0) continue;
        Composite c = compositeOf(quad);
        // Triangles pass without a box test because run() doesn't use their box.
        if (c.triangles || (c.w > 0 && c.h > 0)) composites.push_back(c);
    }
}

void PixmanFrame::run(const Composite& c) {
    if (c.triangles) {
        pixman_composite_triangles(c.op, c.source, frame_, PIXMAN_a8, 0, 0, 0, 0, 2, c.pair);
        return;
    }
    if (c.transformed) {
        pixman_image_set_transform(c.source, &c.transform);
        pixman_image_set_filter(c.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(c.source, c.repeat);
    }
    // The destination position is passed as the source position too, since the transform expects
    // output coordinates.
    pixman_image_composite32(c.op, c.source, c.mask, frame_, c.x, c.y, 0, 0, c.x, c.y, c.w, c.h);
}

void PixmanFrame::draw(const RecordedFrame& frame) {
    const std::uint32_t clear =
        0xFF000000u | std::uint32_t(frame.clear.r) << 16 | std::uint32_t(frame.clear.g) << 8 | frame.clear.b;
    // Here the stride counts 32-bit words, not bytes.
    pixman_fill(bits_.data(), width_, 32, 0, 0, width_, height_, clear);
    auto it = prepared_.find(&frame);
    if (it == prepared_.end()) {
        prepare(frame);
        it = prepared_.find(&frame);
    }
    for (const Composite& c : it->second) run(c);
}

engine::Image PixmanFrame::pixels() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(bits_.size() * 4);
    auto* out = reinterpret_cast<std::uint32_t*>(image.rgba.data());
    std::transform(bits_.begin(), bits_.end(), out, [](std::uint32_t argb) { return toArgb(argb); });
    return image;
}

}  // namespace bench
