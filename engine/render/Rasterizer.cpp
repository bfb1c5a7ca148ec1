#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A pixel centre this close to an edge counts as on it: inside on the left
// or top edge, outside on the right or bottom one, so two quads sharing an
// edge neither overlap nor leave a gap, whatever the rounding.
constexpr double kOnEdge = 1e-7;
// Fixed-point coordinates keep 16 fraction bits in 32; this leaves room.
constexpr int kLargestTextureSide = 16384;
// Larger than any screen; the fixed-point walk keeps its room.
constexpr int kLargestFrameSide = 16384;

std::uint8_t toByte(double unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

// The first pixel index whose centre is at or past x (clamped to 0..limit).
// These run a few times per row, so they round by hand rather than call
// the maths library.
int firstCentreFrom(double x, int limit) {
    const double clamped = std::clamp(x - 0.5 - kOnEdge, -1.0, double(limit) + 1);
    int up = static_cast<int>(clamped);  // towards zero
    if (up < clamped) ++up;
    return std::clamp(up, 0, limit);
}

std::int32_t toFixed(double value) {
    constexpr double kMost = double(std::numeric_limits<std::int32_t>::max());
    const double scaled = std::clamp(value * 65536.0, -kMost, kMost);
    if (std::isnan(scaled)) return 0;
    return static_cast<std::int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// Narrows [lo, hi) to the x where 0 <= base + slope * x < 1 (inverse is
// 1 / slope, or 0 for a slope too flat to cross); false when no x is.
bool narrowTo(double base, double slope, double inverse, double& lo, double& hi) {
    if (inverse == 0) return base >= 0 && base < 1;
    double from = -base * inverse, to = (1 - base) * inverse;
    if (slope < 0) std::swap(from, to);
    lo = std::max(lo, from);
    hi = std::min(hi, to);
    return lo < hi;
}

// A texel index clamped to lo..hi in floating point first, so no value is
// out of an int's range when converted.
int texelIndex(double value, int lo, int hi) {
    return static_cast<int>(std::clamp(value, double(lo), double(hi)));
}

double inverseOf(double slope) {
    return std::abs(slope) < 1e-12 ? 0 : 1 / slope;
}

}  // namespace

// Where a quad lands: the picture's unit square (a across, b down, as
// texture rows run) as a function of the output pixel position.
struct Rasterizer::Mapping {
    double a0 = 0, ax = 0, ay = 0;
    double b0 = 0, bx = 0, by = 0;
    double inverseAx = 0, inverseBx = 0;
    int firstRow = 0, endRow = 0;

    // The covered pixels [first, end) of row y; empty when first >= end.
    std::pair<int, int> span(int y, int width) const {
        const double centre = y + 0.5;
        double lo = 0, hi = width;
        if (!narrowTo(a0 + ay * centre, ax, inverseAx, lo, hi) || !narrowTo(b0 + by * centre, bx, inverseBx, lo, hi))
            return {0, 0};
        return {firstCentreFrom(lo, width), firstCentreFrom(hi, width)};
    }
};

Rasterizer::Rasterizer(int width, int height, Kernels kernels)
    : kernels_(kernels == Kernels::Vector ? vectorSpanKernels() : scalarSpanKernels()) {
    setOutputSize(width, height);
}

void Rasterizer::setOutputSize(int width, int height) {
    width = std::clamp(width, 1, kLargestFrameSide);
    height = std::clamp(height, 1, kLargestFrameSide);
    if (width == frame_.width && height == frame_.height) return;
    frame_.width = width;
    frame_.height = height;
    frame_.rgba.assign(std::size_t(frame_.width) * frame_.height * 4, 0);
    for (std::size_t i = 3; i < frame_.rgba.size(); i += 4) frame_.rgba[i] = 255;
}

void Rasterizer::beginFrame(Color3 clear) {
    clear_ = clear;
    clearPending_ = true;
}

void Rasterizer::clearNow() {
    clearPending_ = false;
    auto* pixels = reinterpret_cast<std::uint32_t*>(frame_.rgba.data());
    std::fill(pixels, pixels + std::size_t(frame_.width) * frame_.height,
              pixel::pack(clear_.r, clear_.g, clear_.b, 255));
}

void Rasterizer::endFrame() {
    if (clearPending_) clearNow();
    if (present_) present_(frame_);
}

bool Rasterizer::coversFrameOpaquely(const Quad& quad, const Mapping& m) const {
    if (quad.blend != Blend::Alpha || quad.opacity < 1) return false;
    if (quad.texture && !quad.texture->isOpaque()) return false;
    if (m.firstRow > 0 || m.endRow < frame_.height) return false;
    for (int y : {0, frame_.height - 1})
        if (m.span(y, frame_.width) != std::pair{0, frame_.width}) return false;
    return true;
}

void Rasterizer::drawQuad(const Quad& quad) {
    if (!(quad.opacity > 0) || quad.size.width == 0 || quad.size.height == 0) return;
    if (quad.texture && (quad.texture->image().empty() || quad.texture->width() > kLargestTextureSide ||
                         quad.texture->height() > kLargestTextureSide))
        return;
    const Rect& src = quad.source;
    if (quad.texture &&
        !(std::isfinite(src.x) && std::isfinite(src.y) && std::isfinite(src.width) && std::isfinite(src.height)))
        return;

    // The picture's corners in output pixels (origin top left).
    const double kx = frame_.width / design_.width, ky = frame_.height / design_.height;
    auto toOutput = [&](double x, double y) {
        const Vec2 p = quad.transform.apply({x, y});
        return Vec2{p.x * kx, (design_.height - p.y) * ky};
    };
    const double w = quad.size.width, h = quad.size.height;
    const Vec2 origin = toOutput(0, h);  // texture row 0 is the top of the picture
    const Vec2 across = toOutput(w, h) - origin, down = toOutput(0, 0) - origin;
    const double det = across.x * down.y - across.y * down.x;
    if (!std::isfinite(det) || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::abs(det) < 1e-9) return;

    Mapping m;
    m.ax = down.y / det;
    m.ay = -down.x / det;
    m.bx = -across.y / det;
    m.by = across.x / det;
    m.a0 = -(origin.x * m.ax + origin.y * m.ay);
    m.b0 = -(origin.x * m.bx + origin.y * m.by);
    m.inverseAx = inverseOf(m.ax);
    m.inverseBx = inverseOf(m.bx);
    const double ys[] = {origin.y, origin.y + across.y, origin.y + down.y, origin.y + across.y + down.y};
    m.firstRow = firstCentreFrom(*std::min_element(std::begin(ys), std::end(ys)), frame_.height);
    m.endRow = firstCentreFrom(*std::max_element(std::begin(ys), std::end(ys)), frame_.height);
    if (m.firstRow >= m.endRow) return;

    if (clearPending_) {
        if (coversFrameOpaquely(quad, m))
            clearPending_ = false;  // every pixel is about to be replaced
        else
            clearNow();
    }
    rasterize(quad, m);
}

void Rasterizer::rasterize(const Quad& quad, const Mapping& m) {
    const double opacity = std::min(quad.opacity, 1.0);
    auto* frame = reinterpret_cast<std::uint32_t*>(frame_.rgba.data());
    const int width = frame_.width;

    if (!quad.texture) {
        const std::uint32_t colour =
            pixel::pack(toByte(quad.color.r / 255.0 * opacity), toByte(quad.color.g / 255.0 * opacity),
                        toByte(quad.color.b / 255.0 * opacity), toByte(opacity));
        const SpanBlend mode = quad.blend == Blend::Additive      ? SpanBlend::Add
                               : pixel::channel(colour, 3) == 255 ? SpanBlend::Replace
                                                                  : SpanBlend::Over;
        for (int y = m.firstRow; y < m.endRow; ++y) {
            const auto [first, end] = m.span(y, width);
            if (first < end) kernels_.fill(frame + std::size_t(y) * width + first, end - first, colour, mode);
        }
        return;
    }

    const TexturePixels& pixels = quad.texture->pixels();
    const Modulation mod{toByte(quad.color.r / 255.0 * opacity), toByte(quad.color.g / 255.0 * opacity),
                         toByte(quad.color.b / 255.0 * opacity), toByte(opacity)};
    const SpanBlend mode = quad.blend == Blend::Additive   ? SpanBlend::Add
                           : pixels.opaque && mod.a == 255 ? SpanBlend::Replace
                                                           : SpanBlend::Over;

    // Texture coordinates per output pixel, and where the source rectangle lies.
    const Rect& src = quad.source;
    const double sx = m.ax * src.width, sy = m.ay * src.width, tx = m.bx * src.height, ty = m.by * src.height;
    TextureWalk walk;
    walk.texels = pixels.texels();
    walk.stride = pixels.image.width;
    walk.minX = texelIndex(std::floor(src.x), 0, pixels.image.width - 1);
    walk.maxX = texelIndex(std::ceil(src.x + src.width) - 1, walk.minX, pixels.image.width - 1);
    walk.minY = texelIndex(std::floor(src.y), 0, pixels.image.height - 1);
    walk.maxY = texelIndex(std::ceil(src.y + src.height) - 1, walk.minY, pixels.image.height - 1);
    walk.ds = toFixed(sx);
    walk.dt = toFixed(tx);

    // A picture at its own size, upright or mirrored: texel for pixel.
    constexpr double kExact = 1e-6;
    const bool unscaled = std::abs(sy) < kExact && std::abs(tx) < kExact && std::abs(std::abs(sx) - 1) < kExact &&
                          std::abs(std::abs(ty) - 1) < kExact;
    const bool rowByRow = unscaled && sx > 0;
    // Stretched but neither turned nor slanted, exactly: each row samples the
    // same texel columns, and the rows go to the separable kernel in blocks.
    if (!unscaled && sy == 0 && tx == 0) return stretchUpright(quad, m, walk, mod, mode);

    for (int y = m.firstRow; y < m.endRow; ++y) {
        const auto [first, end] = m.span(y, width);
        if (first >= end) continue;
        const double cx = first + 0.5, cy = y + 0.5;
        const double s = src.x + (m.a0 + m.ax * cx + m.ay * cy) * src.width;
        const double t = src.y + (m.b0 + m.bx * cx + m.by * cy) * src.height;
        std::uint32_t* dst = frame + std::size_t(y) * width + first;
        if (rowByRow) {
            const int row = texelIndex(std::floor(t), walk.minY, walk.maxY);
            const int column = texelIndex(std::floor(s), walk.minX, walk.maxX);
            const int count = std::min(end - first, walk.maxX - column + 1);
            kernels_.row(dst, walk.texels + std::size_t(row) * walk.stride + column, count, mod, mode);
            continue;
        }
        walk.s = toFixed(s);
        walk.t = toFixed(t);
        if (unscaled)
            kernels_.nearest(dst, end - first, walk, mod, mode);
        else
            kernels_.bilinear(dst, end - first, walk, mod, mode);
    }
}

// The coordinates are worked out per row exactly as the general walk works
// them out, so the pixels are the same; rows whose span or start differs
// from the block's (none, for an exactly upright quad) start a new block.
void Rasterizer::stretchUpright(const Quad& quad, const Mapping& m, const TextureWalk& walk, Modulation mod,
                                SpanBlend mode) {
    auto* frame = reinterpret_cast<std::uint32_t*>(frame_.rgba.data());
    const int width = frame_.width;
    const Rect& src = quad.source;
    UprightStretch job;
    job.texels = walk.texels;
    job.stride = walk.stride;
    job.minX = walk.minX, job.maxX = walk.maxX, job.minY = walk.minY, job.maxY = walk.maxY;
    job.ds = walk.ds;
    job.dstStride = width;
    int blockFirst = 0;
    auto flush = [&] {
        if (rowStarts_.empty()) return;
        job.t = rowStarts_.data();
        job.rows = int(rowStarts_.size());
        kernels_.stretch(job, mod, mode);
        rowStarts_.clear();
    };
    rowStarts_.clear();
    for (int y = m.firstRow; y < m.endRow; ++y) {
        const auto [first, end] = m.span(y, width);
        if (first >= end) {
            flush();
            continue;
        }
        const double cx = first + 0.5, cy = y + 0.5;
        const std::int32_t s = toFixed(src.x + (m.a0 + m.ax * cx + m.ay * cy) * src.width);
        const std::int32_t t = toFixed(src.y + (m.b0 + m.bx * cx + m.by * cy) * src.height);
        if (!rowStarts_.empty() && (first != blockFirst || end - first != job.count || s != job.s)) flush();
        if (rowStarts_.empty()) {
            blockFirst = first;
            job.dst = frame + std::size_t(y) * width + first;
            job.count = end - first;
            job.s = s;
        }
        rowStarts_.push_back(t);
    }
    flush();
}

}  // namespace engine
