#pragma once
// The inner loops of the rasterizer: one call fills one row's span of the
// frame. Pixels are 32-bit RGBA (bytes R, G, B, A in memory) with alpha
// premultiplied, the frame's and the textures' alike. Two sets exist: the
// scalar reference and the vector one (picked at run time for the CPU); the
// tests hold the vector set to the reference.
#include <cstdint>

namespace engine {

enum class SpanBlend : std::uint8_t {
    Replace,  // the source wins (an opaque picture, fully opaque)
    Over,     // premultiplied "over": D = S + D * (1 - Sa)
    Add,      // D = D + S, each byte saturating
};

// Per-channel factors (0..255) a quad's pixels are multiplied by: tint times
// opacity for colour, opacity for alpha. All 255 means "leave as is".
struct Modulation {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Texture coordinates in 16.16 fixed point, stepped once per pixel; sampling
// clamps to the picture's source rectangle (inclusive bounds) so neither a
// rounding step nor a smooth sample reads outside it.
struct TextureWalk {
    const std::uint32_t* texels = nullptr;
    int stride = 0;  // texels per row
    std::int32_t s = 0, t = 0, ds = 0, dt = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// An upright picture stretched over a block of rows (neither turned nor
// slanted): every row's span starts at the same pixel and column for column
// samples the same texel columns; only the texel row changes from row to
// row. Sampling is the bilinear walk's, exactly, so it is separable: each
// texel row is blended across once and every output row is one blend of two
// such rows. Bounds as in TextureWalk.
struct UprightStretch {
    const std::uint32_t* texels = nullptr;
    int stride = 0;  // texels per row
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::int32_t s = 0, ds = 0;       // 16.16 across: the span's first pixel, and per pixel
    const std::int32_t* t = nullptr;  // 16.16 down, one for each row
    int rows = 0;
    std::uint32_t* dst = nullptr;  // the first row's first pixel
    int dstStride = 0;             // pixels from one frame row to the next
    int count = 0;                 // pixels in each row's span
};

struct SpanKernels {
    // A constant premultiplied colour over count pixels.
    void (*fill)(std::uint32_t* dst, int count, std::uint32_t colour, SpanBlend blend);
    // A run of source pixels, one for one (an upright picture at its own size).
    void (*row)(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod, SpanBlend blend);
    // Nearest texel along a walk.
    void (*nearest)(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend blend);
    // Bilinear sample along a walk (texel centres at +0.5).
    void (*bilinear)(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend blend);
    // A block of rows of an upright stretched picture, with the same pixels
    // as `bilinear` along each row.
    void (*stretch)(const UprightStretch& job, Modulation mod, SpanBlend blend);
};

const SpanKernels& scalarSpanKernels();
// The best set for this CPU (AVX2, SSE4, NEON, ... or the scalar one).
const SpanKernels& vectorSpanKernels();
// Which instruction set the vector kernels use here, for logs and benchmarks.
const char* vectorTargetName();

}  // namespace engine
