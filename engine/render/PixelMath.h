#pragma once
// The byte arithmetic every drawing path shares, written once so the scalar
// reference and the vector kernels round exactly alike. A pixel is a 32-bit
// word holding R, G, B, A from the low byte up; two channels are worked on
// at once in the two 16-bit halves of a word (R and B, then G and A).
#include <cstdint>

#include "engine/render/SpanKernels.h"

namespace engine::pixel {

constexpr std::uint32_t kPairMask = 0x00FF00FF;

// x / 255 rounded, for x in 0..65535 (exact for every product of two bytes).
constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

constexpr std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}
constexpr std::uint32_t channel(std::uint32_t p, int i) {
    return (p >> (8 * i)) & 0xFF;
}

constexpr std::uint32_t modulate(std::uint32_t p, Modulation m) {
    return pack(div255(channel(p, 0) * m.r), div255(channel(p, 1) * m.g), div255(channel(p, 2) * m.b),
                div255(channel(p, 3) * m.a));
}

constexpr std::uint32_t saturatingAdd(std::uint32_t x, std::uint32_t y) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t sum = channel(x, i) + channel(y, i);
        out |= (sum > 255 ? 255 : sum) << (8 * i);
    }
    return out;
}

constexpr std::uint32_t over(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t keep = 255 - channel(src, 3);
    const std::uint32_t kept = pack(div255(channel(dst, 0) * keep), div255(channel(dst, 1) * keep),
                                    div255(channel(dst, 2) * keep), div255(channel(dst, 3) * keep));
    // A premultiplied source never exceeds its alpha, but tint and opacity
    // each round on their own; saturating keeps a stray unit from wrapping.
    return saturatingAdd(src, kept);
}

constexpr std::uint32_t blend(std::uint32_t dst, std::uint32_t src, SpanBlend mode) {
    switch (mode) {
        case SpanBlend::Replace:
            return src;
        case SpanBlend::Over:
            return over(dst, src);
        case SpanBlend::Add:
            return saturatingAdd(dst, src);
    }
    return src;
}

// (a * (256 - f) + b * f) / 256 per channel, truncated, f in 0..255.
constexpr std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = ((a & kPairMask) * g + (b & kPairMask) * f) >> 8 & kPairMask;
    const std::uint32_t ga = (((a >> 8) & kPairMask) * g + ((b >> 8) & kPairMask) * f) & ~kPairMask;
    return rb | ga;
}

}  // namespace engine::pixel
