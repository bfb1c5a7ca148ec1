// The reference kernels: one pixel at a time, in the plainest form of the
// arithmetic in PixelMath.h. The vector kernels must match them.
#include <algorithm>
#include <cstring>

#include "engine/render/PixelMath.h"
#include "engine/render/SpanKernels.h"

namespace engine {
namespace {

using namespace pixel;

// The colour goes to blend as it is, so the caller applies tint, opacity and premultiplying
// beforehand. A count of zero leaves the row untouched.
void fill(std::uint32_t* dst, int count, std::uint32_t colour, SpanBlend mode) {
    for (int i = 0; i < count; ++i) dst[i] = blend(dst[i], colour, mode);
}

void row(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod, SpanBlend mode) {
    // Replace without modulation is a plain copy, so the two runs must not overlap and count must
    // not be negative.
    if (mode == SpanBlend::Replace && mod.identity()) {
        std::memcpy(dst, src, std::size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i) dst[i] = blend(dst[i], mod.identity() ? src[i] : modulate(src[i], mod), mode);
}

// Fixed-point steps wrap like the vector lanes do (two's complement).
std::int32_t stepped(std::int32_t start, std::int32_t step, int i) {
    // The sum is done unsigned because signed overflow is undefined in C++.
    return std::int32_t(std::uint32_t(start) + std::uint32_t(step) * std::uint32_t(i));
}

void nearest(std::uint32_t* dst, int count, const TextureWalk& w, Modulation mod, SpanBlend mode) {
    for (int i = 0; i < count; ++i) {
        // The shift rounds down, also below zero: with s = 0x18000 and ds = 0x8000, pixels 0 and 1
        // read columns 1 and 2.
        const int x = std::clamp(stepped(w.s, w.ds, i) >> 16, w.minX, w.maxX);
        const int y = std::clamp(stepped(w.t, w.dt, i) >> 16, w.minY, w.maxY);
        std::uint32_t texel = w.texels[y * w.stride + x];
        if (!mod.identity()) texel = modulate(texel, mod);
        dst[i] = blend(dst[i], texel, mode);
    }
}

void bilinear(std::uint32_t* dst, int count, const TextureWalk& w, Modulation mod, SpanBlend mode) {
    for (int i = 0; i < count; ++i) {
        // Taking off half a texel puts whole numbers on texel centres: 0x1C000 becomes 0x14000,
        // which blends columns 1 and 2 with fx = 64, a quarter of the way.
        const std::int32_t s = stepped(w.s, w.ds, i) - 0x8000, t = stepped(w.t, w.dt, i) - 0x8000;
        // Each neighbour is clamped by itself, so beyond an edge both are the edge texel and the
        // weight no longer matters.
        const int x0 = std::clamp(s >> 16, w.minX, w.maxX), x1 = std::clamp((s >> 16) + 1, w.minX, w.maxX);
        const int y0 = std::clamp(t >> 16, w.minY, w.maxY), y1 = std::clamp((t >> 16) + 1, w.minY, w.maxY);
        const std::uint32_t fx = (s >> 8) & 0xFF, fy = (t >> 8) & 0xFF;
        const std::uint32_t* top = w.texels + y0 * w.stride;
        const std::uint32_t* bottom = w.texels + y1 * w.stride;
        // Across first, then down, as the vector kernels do; each lerp rounds, so another order
        // could change bytes.
        std::uint32_t texel = lerp(lerp(top[x0], top[x1], fx), lerp(bottom[x0], bottom[x1], fx), fy);
        if (!mod.identity()) texel = modulate(texel, mod);
        dst[i] = blend(dst[i], texel, mode);
    }
}

// Row by row along the bilinear walk: the reference the separable vector
// kernel is held to.
void stretch(const UprightStretch& job, Modulation mod, SpanBlend mode) {
    TextureWalk walk;
    walk.texels = job.texels;
    walk.stride = job.stride;
    walk.minX = job.minX, walk.maxX = job.maxX, walk.minY = job.minY, walk.maxY = job.maxY;
    walk.s = job.s;
    walk.ds = job.ds;
    for (int r = 0; r < job.rows; ++r) {
        // dt stays 0, so the whole row samples at this one height.
        walk.t = job.t[r];
        bilinear(job.dst + std::size_t(r) * job.dstStride, job.count, walk, mod, mode);
    }
}

}  // namespace

const SpanKernels& scalarSpanKernels() {
    // The order must follow the fields of SpanKernels; nearest and bilinear share a signature, so
    // swapping them would still compile.
    static const SpanKernels kernels{fill, row, nearest, bilinear, stretch};
    return kernels;
}

}  // namespace engine
