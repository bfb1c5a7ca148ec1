// The vector kernels: the arithmetic of PixelMath.h over whole vectors of
// pixels, compiled once for each instruction set Highway knows here and
// picked at run time for the CPU. Two channels share a 32-bit lane as two
// 16-bit halves, so every product of two bytes fits its half.
//
// Arm's scalable vectors (SVE) have no size the compiler knows, which sets
// the rules a kernel here keeps so that every target compiles:
// - A vector lives only in a local variable, a parameter or a return value;
//   never in a struct member, class field, array, pair or tuple. Lambdas
//   capture vectors by reference, never by copy. A helper with two results
//   hands them back through reference parameters.
// - State that must persist outside a vector is stored to a lane array of
//   plain integers (alignas(64) std::uint32_t lanes[kTailLanes]).
// - The lane count is known only at run time: step loops by Lanes(d) and
//   size buffers by kTailLanes, never by sizeof a vector.
// - A span's last, partial vector is staged in a tail buffer (EachVector),
//   so no lane reads or writes past the span.
// - The arithmetic is PixelMath.h's, exact to the byte: the pixels test holds
//   every compiled target to the scalar reference with no tolerance.
// `aarch64-linux-gnu-g++ -std=c++20 -I. -c engine/render/SpanKernelsVector.cpp`
// checks a change in seconds: GCC builds the SVE targets beside NEON. The
// arm64 pass (tools/test-arm64.sh) runs the pixels test under emulation at
// SVE vectors of 128 to 2048 bits.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/SpanKernelsVector.cpp"
#include <hwy/aligned_allocator.h>
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "engine/render/SpanKernels.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane cannot hold two 16-bit halves; a CPU with no vector unit Highway
// knows draws with the reference kernels.
void FillSpan(std::uint32_t* dst, int count, std::uint32_t colour, SpanBlend mode) {
    scalarSpanKernels().fill(dst, count, colour, mode);
}
void RowSpan(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod, SpanBlend mode) {
    scalarSpanKernels().row(dst, src, count, mod, mode);
}
void NearestSpan(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    scalarSpanKernels().nearest(dst, count, walk, mod, mode);
}
void BilinearSpan(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    scalarSpanKernels().bilinear(dst, count, walk, mod, mode);
}
void StretchSpan(const UprightStretch& job, Modulation mod, SpanBlend mode) {
    scalarSpanKernels().stretch(job, mod, mode);
}
#else
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D32 = hn::ScalableTag<std::uint32_t>;
using V32 = hn::Vec<D32>;
using D16 = hn::Repartition<std::uint16_t, D32>;
using V16 = hn::Vec<D16>;
using D8 = hn::Repartition<std::uint8_t, D32>;
using DI = hn::RebindToSigned<D32>;
using VI = hn::Vec<DI>;

// Room for the widest vector a tail is staged in: 2048-bit SVE, the most any
// Arm or x86 target can have at run time.
constexpr int kTailLanes = 64;
static_assert(hn::MaxLanes(D32()) <= kTailLanes, "a vector of this target is wider than the tail buffer");

HWY_INLINE V16 Div255(D16 d16, V16 x) {
    const V16 t = hn::Add(x, hn::Set(d16, 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// The R,B and G,A channel pairs of each pixel as 16-bit lanes.
HWY_INLINE V16 PairRB(D32 d, V32 p) {
    return hn::BitCast(D16(), hn::And(p, hn::Set(d, 0x00FF00FFu)));
}
HWY_INLINE V16 PairGA(D32 d, V32 p) {
    return hn::BitCast(D16(), hn::And(hn::ShiftRight<8>(p), hn::Set(d, 0x00FF00FFu)));
}
HWY_INLINE V32 Join(V16 rb, V16 ga) {
    const D32 d;
    return hn::Or(hn::BitCast(d, rb), hn::ShiftLeft<8>(hn::BitCast(d, ga)));
}
// A per-pixel factor copied into both halves of its lane.
HWY_INLINE V16 Both(V32 f) {
    return hn::BitCast(D16(), hn::Or(f, hn::ShiftLeft<16>(f)));
}

HWY_INLINE V32 Modulate(D32 d, V32 p, V16 mRB, V16 mGA) {
    const D16 d16;
    return Join(Div255(d16, hn::Mul(PairRB(d, p), mRB)), Div255(d16, hn::Mul(PairGA(d, p), mGA)));
}

HWY_INLINE V32 SaturatingAdd(D32 d, V32 a, V32 b) {
    const D8 d8;
    return hn::BitCast(d, hn::SaturatedAdd(hn::BitCast(d8, a), hn::BitCast(d8, b)));
}

HWY_INLINE V32 Over(D32 d, V32 dst, V32 src) {
    const D16 d16;
    const V16 keep = Both(hn::Sub(hn::Set(d, 255u), hn::ShiftRight<24>(src)));
    const V32 kept = Join(Div255(d16, hn::Mul(PairRB(d, dst), keep)), Div255(d16, hn::Mul(PairGA(d, dst), keep)));
    return SaturatingAdd(d, src, kept);
}

template <SpanBlend Mode>
HWY_INLINE V32 Blend(D32 d, V32 dst, V32 src) {
    if constexpr (Mode == SpanBlend::Replace) return src;
    if constexpr (Mode == SpanBlend::Over) return Over(d, dst, src);
    if constexpr (Mode == SpanBlend::Add) return SaturatingAdd(d, dst, src);
}

// (a * (256 - f) + b * f) / 256 per channel, truncated.
HWY_INLINE V32 Lerp(D32 d, V32 a, V32 b, V32 f) {
    const V16 wb = Both(f), wa = Both(hn::Sub(hn::Set(d, 256u), f));
    const V16 rb = hn::ShiftRight<8>(hn::Add(hn::Mul(PairRB(d, a), wa), hn::Mul(PairRB(d, b), wb)));
    const V16 ga = hn::Add(hn::Mul(PairGA(d, a), wa), hn::Mul(PairGA(d, b), wb));
    return hn::Or(hn::BitCast(d, rb), hn::And(hn::BitCast(d, ga), hn::Set(d, 0xFF00FF00u)));
}

// Runs body(index, dst vector) over the span a vector at a time; the last,
// partial vector is staged in a buffer so no lane touches memory past the span.
template <class Body>
HWY_INLINE void EachVector(std::uint32_t* HWY_RESTRICT dst, int count, Body body) {
    const D32 d;
    const int n = int(hn::Lanes(d));
    int i = 0;
    for (; i + n <= count; i += n) hn::StoreU(body(i, hn::LoadU(d, dst + i)), d, dst + i);
    if (i < count) {
        alignas(64) std::uint32_t tail[kTailLanes] = {};
        const std::size_t bytes = std::size_t(count - i) * 4;
        std::memcpy(tail, dst + i, bytes);
        hn::StoreU(body(i, hn::LoadU(d, tail)), d, tail);
        std::memcpy(dst + i, tail, bytes);
    }
}

// Two constant factors of a modulation as a 16-bit channel pair (R with B,
// G with A), in every lane.
HWY_INLINE V16 FactorPair(std::uint8_t low, std::uint8_t high) {
    return hn::BitCast(D16(), hn::Set(D32(), std::uint32_t(high) << 16 | low));
}

template <SpanBlend Mode>
void FillT(std::uint32_t* HWY_RESTRICT dst, int count, std::uint32_t colour) {
    const D32 d;
    const V32 c = hn::Set(d, colour);
    EachVector(dst, count, [&](int, V32 under) { return Blend<Mode>(d, under, c); });
}

template <SpanBlend Mode, bool Modulated>
void RowT(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src, int count, Modulation mod) {
    const D32 d;
    const V16 mRB = FactorPair(mod.r, mod.b), mGA = FactorPair(mod.g, mod.a);
    auto shade = [&](V32 p) { return Modulated ? Modulate(d, p, mRB, mGA) : p; };
    const int n = int(hn::Lanes(d));
    int i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(Blend<Mode>(d, hn::LoadU(d, dst + i), shade(hn::LoadU(d, src + i))), d, dst + i);
    if (i < count) {
        alignas(64) std::uint32_t under[kTailLanes] = {}, over[kTailLanes] = {};
        const std::size_t bytes = std::size_t(count - i) * 4;
        std::memcpy(under, dst + i, bytes);
        std::memcpy(over, src + i, bytes);
        hn::StoreU(Blend<Mode>(d, hn::LoadU(d, under), shade(hn::LoadU(d, over))), d, under);
        std::memcpy(dst + i, under, bytes);
    }
}

// Each lane's offset from the first along a walk: lane * step, worked out
// once per span.
HWY_INLINE V32 LaneSteps(D32 d, std::int32_t step) {
    return hn::Mul(hn::Iota(d, 0), hn::Set(d, std::uint32_t(step)));
}
// The fixed-point coordinates of the pixels from index i on: start + (i +
// lane) * step, wrapping as the scalar walk's 32-bit sums do.
HWY_INLINE VI WalkAt(D32 d, std::int32_t start, std::int32_t step, V32 laneSteps, int i) {
    const std::uint32_t first = std::uint32_t(start) + std::uint32_t(step) * std::uint32_t(i);
    return hn::BitCast(DI(), hn::Add(hn::Set(d, first), laneSteps));
}

HWY_INLINE VI ClampTo(VI v, VI lo, VI hi) {
    return hn::Min(hn::Max(v, lo), hi);
}

template <SpanBlend Mode, bool Modulated>
void NearestT(std::uint32_t* HWY_RESTRICT dst, int count, const TextureWalk& w, Modulation mod) {
    const D32 d;
    const DI di;
    const VI minX = hn::Set(di, w.minX), maxX = hn::Set(di, w.maxX), stride = hn::Set(di, w.stride);
    const VI minY = hn::Set(di, w.minY), maxY = hn::Set(di, w.maxY);
    const V16 mRB = FactorPair(mod.r, mod.b), mGA = FactorPair(mod.g, mod.a);
    const V32 acrossSteps = LaneSteps(d, w.ds), downSteps = LaneSteps(d, w.dt);
    EachVector(dst, count, [&](int i, V32 under) {
        const VI x = ClampTo(hn::ShiftRight<16>(WalkAt(d, w.s, w.ds, acrossSteps, i)), minX, maxX);
        const VI y = ClampTo(hn::ShiftRight<16>(WalkAt(d, w.t, w.dt, downSteps, i)), minY, maxY);
        V32 texel = hn::GatherIndex(d, w.texels, hn::Add(hn::Mul(y, stride), x));
        if constexpr (Modulated) texel = Modulate(d, texel, mRB, mGA);
        return Blend<Mode>(d, under, texel);
    });
}

template <SpanBlend Mode, bool Modulated>
void BilinearT(std::uint32_t* HWY_RESTRICT dst, int count, const TextureWalk& w, Modulation mod) {
    const D32 d;
    const DI di;
    const VI minX = hn::Set(di, w.minX), maxX = hn::Set(di, w.maxX), stride = hn::Set(di, w.stride);
    const VI minY = hn::Set(di, w.minY), maxY = hn::Set(di, w.maxY);
    const V16 mRB = FactorPair(mod.r, mod.b), mGA = FactorPair(mod.g, mod.a);
    const VI half = hn::Set(di, 0x8000), one = hn::Set(di, 1);
    const V32 fraction = hn::Set(d, 0xFFu);
    const V32 acrossSteps = LaneSteps(d, w.ds), downSteps = LaneSteps(d, w.dt);
    EachVector(dst, count, [&](int i, V32 under) {
        const VI s = hn::Sub(WalkAt(d, w.s, w.ds, acrossSteps, i), half);
        const VI t = hn::Sub(WalkAt(d, w.t, w.dt, downSteps, i), half);
        const VI sx = hn::ShiftRight<16>(s), ty = hn::ShiftRight<16>(t);
        const VI x0 = ClampTo(sx, minX, maxX), x1 = ClampTo(hn::Add(sx, one), minX, maxX);
        const VI row0 = hn::Mul(ClampTo(ty, minY, maxY), stride);
        const VI row1 = hn::Mul(ClampTo(hn::Add(ty, one), minY, maxY), stride);
        const V32 fx = hn::And(hn::ShiftRight<8>(hn::BitCast(d, s)), fraction);
        const V32 fy = hn::And(hn::ShiftRight<8>(hn::BitCast(d, t)), fraction);
        const V32 top = Lerp(d, hn::GatherIndex(d, w.texels, hn::Add(row0, x0)),
                             hn::GatherIndex(d, w.texels, hn::Add(row0, x1)), fx);
        const V32 bottom = Lerp(d, hn::GatherIndex(d, w.texels, hn::Add(row1, x0)),
                                hn::GatherIndex(d, w.texels, hn::Add(row1, x1)), fx);
        V32 texel = Lerp(d, top, bottom, fy);
        if constexpr (Modulated) texel = Modulate(d, texel, mRB, mGA);
        return Blend<Mode>(d, under, texel);
    });
}

// Two neighbouring texels in one 64-bit load (the left one at `index`):
// half as many gathered elements as four single-texel gathers.
HWY_INLINE void GatherPairs(D32 d, const std::uint32_t* HWY_RESTRICT texels, VI index, V32& left, V32& right) {
    using D64 = hn::Repartition<std::uint64_t, D32>;
    const D64 d64;
    const hn::RebindToSigned<D64> di64;
    const hn::Half<DI> half;
    // Byte offsets: a texel pair starts at any texel, so loads may be unaligned.
    const auto lowOffsets = hn::ShiftLeft<2>(hn::PromoteTo(di64, hn::LowerHalf(half, index)));
    const auto highOffsets = hn::ShiftLeft<2>(hn::PromoteTo(di64, hn::UpperHalf(half, index)));
    const auto* pairs = reinterpret_cast<const std::uint64_t*>(texels);
    const V32 low = hn::BitCast(d, hn::GatherOffset(d64, pairs, lowOffsets));
    const V32 high = hn::BitCast(d, hn::GatherOffset(d64, pairs, highOffsets));
    left = hn::ConcatEven(d, high, low);
    right = hn::ConcatOdd(d, high, low);
}

// The bilinear walk with texel pairs; needs a source at least two texels
// wide. The left texel is clamped one short of the right edge and the
// weight moved wholly to one side where the scalar code clamps both texels
// to one, so the pixels come out the same.
template <SpanBlend Mode, bool Modulated>
void BilinearPairsT(std::uint32_t* HWY_RESTRICT dst, int count, const TextureWalk& w, Modulation mod) {
    const D32 d;
    const DI di;
    const VI minX = hn::Set(di, w.minX), stride = hn::Set(di, w.stride);
    const VI minY = hn::Set(di, w.minY), maxY = hn::Set(di, w.maxY);
    const V16 mRB = FactorPair(mod.r, mod.b), mGA = FactorPair(mod.g, mod.a);
    const VI half = hn::Set(di, 0x8000), one = hn::Set(di, 1), lastLeft = hn::Set(di, w.maxX - 1);
    const VI fraction = hn::Set(di, 0xFF), whole = hn::Set(di, 256), none = hn::Zero(di);
    const V32 acrossSteps = LaneSteps(d, w.ds), downSteps = LaneSteps(d, w.dt);
    EachVector(dst, count, [&](int i, V32 under) {
        const VI s = hn::Sub(WalkAt(d, w.s, w.ds, acrossSteps, i), half);
        const VI t = hn::Sub(WalkAt(d, w.t, w.dt, downSteps, i), half);
        const VI sx = hn::ShiftRight<16>(s), ty = hn::ShiftRight<16>(t);
        const VI x = ClampTo(sx, minX, lastLeft);
        VI fx = hn::And(hn::ShiftRight<8>(s), fraction);
        fx = hn::IfThenElse(hn::Lt(sx, minX), none, hn::IfThenElse(hn::Gt(sx, lastLeft), whole, fx));
        const VI row0 = hn::Mul(ClampTo(ty, minY, maxY), stride);
        const VI row1 = hn::Mul(ClampTo(hn::Add(ty, one), minY, maxY), stride);
        const V32 fy = hn::BitCast(d, hn::And(hn::ShiftRight<8>(t), fraction));
        V32 topLeft, topRight, bottomLeft, bottomRight;
        GatherPairs(d, w.texels, hn::Add(row0, x), topLeft, topRight);
        GatherPairs(d, w.texels, hn::Add(row1, x), bottomLeft, bottomRight);
        const V32 fxu = hn::BitCast(d, fx);
        V32 texel = Lerp(d, Lerp(d, topLeft, topRight, fxu), Lerp(d, bottomLeft, bottomRight, fxu), fy);
        if constexpr (Modulated) texel = Modulate(d, texel, mRB, mGA);
        return Blend<Mode>(d, under, texel);
    });
}

// --- The upright stretch ----------------------------------------------------
// Separable: the texel columns and weights of the span are worked out once;
// each texel row the block needs is blended across once into a row of the
// span's width (two rows are kept, so a row shared by neighbouring output
// rows is not blended twice); each output row is then one blend of two such
// rows, with whole-vector loads. Across a row, the texels of a vector's
// lanes are picked from two plain loads by a lane shuffle rather than
// gathered: that needs the lanes' texels to lie within one vector's width,
// which every magnification and a slight shrink give; a vector of a
// stronger shrink gathers its texels instead.

constexpr std::uint32_t kGatheredChunk = 0x80000000u;

// Lane arrays of this thread, kept between quads so a frame allocates once.
std::uint32_t* ScratchLanes(std::size_t lanes) {
    thread_local hwy::AlignedFreeUniquePtr<std::uint32_t[]> buffer;
    thread_local std::size_t size = 0;
    if (lanes > size) {
        buffer = hwy::AllocateAligned<std::uint32_t>(lanes);
        size = lanes;
    }
    return buffer.get();
}

std::size_t RoundUp(std::size_t lanes) {
    return (lanes + kTailLanes - 1) / kTailLanes * kTailLanes;
}

// The span's columns: for each pixel the index of its left texel in the
// edge-padded source row (index k holds texel minX + k - 1, clamped, so the
// right texel is always at k + 1 and the clamping of both matches the
// walk's), its weight, and per vector the lowest index (with kGatheredChunk
// when the lanes' texels do not fit in one vector).
struct StretchColumns {
    std::uint32_t* index;
    std::uint32_t* weight;
    std::uint32_t* chunkBase;
    std::uint32_t* source;  // one padded texel row: width + 2 texels, then a vector of zeros
    int padded;             // the span's pixels rounded up to whole vectors
    int width;              // maxX - minX + 1
};

void WorkOutColumns(const UprightStretch& job, int lanes, StretchColumns& c) {
    for (int i = 0; i < c.padded; ++i) {
        if (i >= job.count) {
            c.index[i] = c.index[job.count - 1];
            c.weight[i] = 0;
            continue;
        }
        // Fixed-point sums wrap as the walk's do.
        const std::int32_t s = std::int32_t(std::uint32_t(job.s) + std::uint32_t(job.ds) * std::uint32_t(i) - 0x8000u);
        const std::int64_t left = std::int64_t(s >> 16) - job.minX + 1;
        c.index[i] = std::uint32_t(std::clamp<std::int64_t>(left, 0, c.width));
        c.weight[i] = std::uint32_t(s >> 8) & 0xFF;
    }
    for (int i = 0, chunk = 0; i < c.padded; i += lanes, ++chunk) {
        const auto [lo, hi] = std::minmax_element(c.index + i, c.index + i + lanes);
        c.chunkBase[chunk] = *lo | (*hi - *lo < std::uint32_t(lanes) ? 0 : kGatheredChunk);
    }
    std::memset(c.source + c.width + 2, 0, std::size_t(lanes) * 4);
}

// One texel row blended across into `out` (the span's pixels, padded).
HWY_INLINE void BlendAcross(D32 d, const std::uint32_t* HWY_RESTRICT texelRow, int minX, const StretchColumns& c,
                            std::uint32_t* HWY_RESTRICT out) {
    const int n = int(hn::Lanes(d));
    c.source[0] = texelRow[minX];
    std::memcpy(c.source + 1, texelRow + minX, std::size_t(c.width) * 4);
    c.source[c.width + 1] = texelRow[minX + c.width - 1];
    for (int i = 0, chunk = 0; i < c.padded; i += n, ++chunk) {
        const V32 index = hn::LoadU(d, c.index + i);
        const std::uint32_t base = c.chunkBase[chunk];
        V32 left, right;
        if (base & kGatheredChunk) {
            const VI at = hn::BitCast(DI(), index);
            left = hn::GatherIndex(d, c.source, at);
            right = hn::GatherIndex(d, c.source + 1, at);
        } else {
            const auto lanes = hn::IndicesFromVec(d, hn::Sub(index, hn::Set(d, base)));
            left = hn::TableLookupLanes(hn::LoadU(d, c.source + base), lanes);
            right = hn::TableLookupLanes(hn::LoadU(d, c.source + base + 1), lanes);
        }
        hn::StoreU(Lerp(d, left, right, hn::LoadU(d, c.weight + i)), d, out + i);
    }
}

template <SpanBlend Mode, bool Modulated>
void StretchT(const UprightStretch& job, Modulation mod) {
    if (job.count <= 0 || job.rows <= 0) return;
    const D32 d;
    const int n = int(hn::Lanes(d));
    StretchColumns c;
    c.width = job.maxX - job.minX + 1;
    c.padded = int((std::size_t(job.count) + n - 1) / n * n);
    const std::size_t span = RoundUp(std::size_t(c.padded));
    const std::size_t sourceLanes = RoundUp(std::size_t(c.width) + 2 + n);
    std::uint32_t* lanes = ScratchLanes(4 * span + RoundUp(span / n + 1) + sourceLanes);
    c.index = lanes;
    c.weight = c.index + span;
    std::uint32_t* const rows[2] = {c.weight + span, c.weight + 2 * span};
    c.chunkBase = rows[1] + span;
    c.source = c.chunkBase + RoundUp(span / n + 1);
    WorkOutColumns(job, n, c);

    // Which texel row each of the two blended rows holds.
    int held[2] = {-1, -1};
    auto rowFor = [&](int y, int keep) -> const std::uint32_t* {
        for (int slot : {0, 1})
            if (held[slot] == y) return rows[slot];
        const int slot = held[0] == keep ? 1 : 0;
        BlendAcross(d, job.texels + std::size_t(y) * job.stride, job.minX, c, rows[slot]);
        held[slot] = y;
        return rows[slot];
    };

    const V16 mRB = FactorPair(mod.r, mod.b), mGA = FactorPair(mod.g, mod.a);
    for (int r = 0; r < job.rows; ++r) {
        const std::int32_t t = std::int32_t(std::uint32_t(job.t[r]) - 0x8000u);
        const int y0 = std::clamp(t >> 16, job.minY, job.maxY);
        const int y1 = std::clamp((t >> 16) + 1, job.minY, job.maxY);
        const std::uint32_t weight = std::uint32_t(t >> 8) & 0xFF;
        const std::uint32_t* top = rowFor(y0, y1);
        // A zero weight or one texel row: the blend gives the top row exactly.
        const bool single = weight == 0 || y0 == y1;
        const std::uint32_t* bottom = single ? top : rowFor(y1, y0);
        const V32 fy = hn::Set(d, weight);
        EachVector(job.dst + std::size_t(r) * job.dstStride, job.count, [&](int i, V32 under) {
            V32 texel = hn::LoadU(d, top + i);
            if (!single) texel = Lerp(d, texel, hn::LoadU(d, bottom + i), fy);
            if constexpr (Modulated) texel = Modulate(d, texel, mRB, mGA);
            return Blend<Mode>(d, under, texel);
        });
    }
}

// Run-time choices turned into the compiled variants.
template <template <SpanBlend, bool> class Pick, class... Args>
void ByMode(SpanBlend mode, bool modulated, Args&&... args) {
    switch (mode) {
        case SpanBlend::Replace:
            return modulated ? Pick<SpanBlend::Replace, true>::run(args...)
                             : Pick<SpanBlend::Replace, false>::run(args...);
        case SpanBlend::Over:
            return modulated ? Pick<SpanBlend::Over, true>::run(args...) : Pick<SpanBlend::Over, false>::run(args...);
        case SpanBlend::Add:
            return modulated ? Pick<SpanBlend::Add, true>::run(args...) : Pick<SpanBlend::Add, false>::run(args...);
    }
}
template <SpanBlend M, bool Mod>
struct RowPick {
    static void run(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod) {
        RowT<M, Mod>(dst, src, count, mod);
    }
};
template <SpanBlend M, bool Mod>
struct NearestPick {
    static void run(std::uint32_t* dst, int count, const TextureWalk& w, Modulation mod) {
        NearestT<M, Mod>(dst, count, w, mod);
    }
};
template <SpanBlend M, bool Mod>
struct BilinearPick {
    static void run(std::uint32_t* dst, int count, const TextureWalk& w, Modulation mod) {
        if (w.maxX > w.minX)
            BilinearPairsT<M, Mod>(dst, count, w, mod);
        else
            BilinearT<M, Mod>(dst, count, w, mod);
    }
};

template <SpanBlend M, bool Mod>
struct StretchPick {
    static void run(const UprightStretch& job, Modulation mod) { StretchT<M, Mod>(job, mod); }
};

}  // namespace

void FillSpan(std::uint32_t* dst, int count, std::uint32_t colour, SpanBlend mode) {
    switch (mode) {
        case SpanBlend::Replace:
            return FillT<SpanBlend::Replace>(dst, count, colour);
        case SpanBlend::Over:
            return FillT<SpanBlend::Over>(dst, count, colour);
        case SpanBlend::Add:
            return FillT<SpanBlend::Add>(dst, count, colour);
    }
}

void RowSpan(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod, SpanBlend mode) {
    if (mode == SpanBlend::Replace && mod.identity()) {
        std::memcpy(dst, src, std::size_t(count) * 4);
        return;
    }
    ByMode<RowPick>(mode, !mod.identity(), dst, src, count, mod);
}

void NearestSpan(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    ByMode<NearestPick>(mode, !mod.identity(), dst, count, walk, mod);
}

void BilinearSpan(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    ByMode<BilinearPick>(mode, !mod.identity(), dst, count, walk, mod);
}

void StretchSpan(const UprightStretch& job, Modulation mod, SpanBlend mode) {
    ByMode<StretchPick>(mode, !mod.identity(), job, mod);
}
#endif  // HWY_TARGET == HWY_SCALAR

const char* TargetName() {
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(FillSpan);
HWY_EXPORT(RowSpan);
HWY_EXPORT(NearestSpan);
HWY_EXPORT(BilinearSpan);
HWY_EXPORT(StretchSpan);
HWY_EXPORT(TargetName);

namespace {
void fill(std::uint32_t* dst, int count, std::uint32_t colour, SpanBlend mode) {
    HWY_DYNAMIC_DISPATCH(FillSpan)(dst, count, colour, mode);
}
void row(std::uint32_t* dst, const std::uint32_t* src, int count, Modulation mod, SpanBlend mode) {
    HWY_DYNAMIC_DISPATCH(RowSpan)(dst, src, count, mod, mode);
}
void nearest(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    HWY_DYNAMIC_DISPATCH(NearestSpan)(dst, count, walk, mod, mode);
}
void bilinear(std::uint32_t* dst, int count, const TextureWalk& walk, Modulation mod, SpanBlend mode) {
    HWY_DYNAMIC_DISPATCH(BilinearSpan)(dst, count, walk, mod, mode);
}
void stretch(const UprightStretch& job, Modulation mod, SpanBlend mode) {
    HWY_DYNAMIC_DISPATCH(StretchSpan)(job, mod, mode);
}
}  // namespace

const SpanKernels& vectorSpanKernels() {
    static const SpanKernels kernels{fill, row, nearest, bilinear, stretch};
    return kernels;
}

const char* vectorTargetName() {
    return HWY_DYNAMIC_DISPATCH(TargetName)();
}

}  // namespace engine
#endif  // HWY_ONCE
