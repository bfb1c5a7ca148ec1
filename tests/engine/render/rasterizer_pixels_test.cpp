// The rasterizer's pixels on small frames, against values worked out by hand,
// with every case drawn by both kernel sets; then the vector set held to the
// scalar reference on a busy frame.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"
#include "render_test_support.h"

using namespace engine;
using namespace render_test;

namespace {

using Kernels = Rasterizer::Kernels;

constexpr int kSide = 16;  // frame and design space: one design unit is one pixel

Image pictureOf(int width, int height, const std::vector<Rgba>& texels) {
    Image image;
    image.width = width;
    image.height = height;
    for (const Rgba& c : texels)
        image.rgba.insert(image.rgba.end(),
                          {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), std::uint8_t(c.a)});
    return image;
}

Quad pictureQuad(Texture* texture, Affine transform) {
    Quad quad;
    quad.texture = texture;
    quad.source = {0, 0, double(texture->width()), double(texture->height())};
    quad.size = {double(texture->width()), double(texture->height())};
    quad.transform = transform;
    return quad;
}

// Design y runs up, rows run down: the pixel whose centre is design (x+0.5, y+0.5).
Rgba designCell(const Image& frame, int x, int y) {
    return pixelAt(frame, x, frame.height - 1 - y);
}

::testing::AssertionResult same(Rgba actual, Rgba expected) {
    return near(actual, expected, 0);
}

class PixelTest : public ::testing::TestWithParam<Kernels> {
protected:
    Image draw(const std::vector<Quad>& quads, Color3 clear = {0, 0, 0}, int width = kSide, int height = kSide) {
        Rasterizer r(width, height, GetParam());
        r.setDesignSize({double(width), double(height)});
        r.beginFrame(clear);
        for (const Quad& q : quads) r.drawQuad(q);
        r.endFrame();
        return r.frame();
    }
};

// One texel colour drawn 1:1 as a 4 x 4 picture at (4, 4): the covered pixels
// take the blended value, the rest keep the clear colour.
struct BlendCase {
    const char* label;
    Rgba texel;
    Color3 tint;
    double opacity;
    Blend blend;
    Color3 clear;
    Rgba expected;
};

TEST_P(PixelTest, BlendsAsWorkedOutByHand) {
    const BlendCase cases[] = {
        {"opaque copy", {10, 20, 30, 255}, {255, 255, 255}, 1, Blend::Alpha, {0, 0, 255}, {10, 20, 30}},
        // Premultiplied (128, 0, 0, 128) over blue keeps 127/255 of it.
        {"half-transparent red over blue",
         {255, 0, 0, 128},
         {255, 255, 255},
         1,
         Blend::Alpha,
         {0, 0, 255},
         {128, 0, 127}},
        {"opacity as one multiply",
         {255, 255, 255, 255},
         {255, 255, 255},
         0.5,
         Blend::Alpha,
         {0, 0, 0},
         {128, 128, 128}},
        {"tint", {255, 255, 255, 255}, {255, 128, 0}, 1, Blend::Alpha, {0, 0, 0}, {255, 128, 0}},
        {"additive", {0, 100, 0, 255}, {255, 255, 255}, 1, Blend::Additive, {50, 50, 50}, {50, 150, 50}},
        {"additive saturates", {200, 200, 0, 255}, {255, 255, 255}, 1, Blend::Additive, {100, 50, 0}, {255, 250, 0}},
        {"additive weighs by alpha and opacity",
         {255, 255, 255, 128},
         {255, 255, 255},
         0.5,
         Blend::Additive,
         {0, 0, 0},
         {64, 64, 64}},
        {"fully transparent leaves the frame",
         {255, 255, 255, 0},
         {255, 255, 255},
         1,
         Blend::Alpha,
         {9, 8, 7},
         {9, 8, 7}},
    };
    for (const BlendCase& c : cases) {
        RefPtr<Texture> texture = Texture::createFromImage(pictureOf(4, 4, std::vector<Rgba>(16, c.texel)), "t");
        Quad quad = pictureQuad(texture.get(), {1, 0, 0, 1, 4, 4});
        quad.color = c.tint;
        quad.opacity = c.opacity;
        quad.blend = c.blend;
        Image frame = draw({quad}, c.clear);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool inside = x >= 4 && x < 8 && y >= 4 && y < 8;
                const Rgba want = inside ? c.expected : Rgba{c.clear.r, c.clear.g, c.clear.b};
                ASSERT_TRUE(same(designCell(frame, x, y), want)) << c.label << " at " << x << "," << y;
                ASSERT_EQ(designCell(frame, x, y).a, 255) << c.label;
            }
    }
}

// A 3 x 2 picture of six colours turned about its corner at (8, 8): every
// texel lands on the pixel the turn sends its centre to, whole.
TEST_P(PixelTest, QuarterTurnsAndMirrorsMoveEveryTexelWhole) {
    std::vector<Rgba> texels;
    for (int i = 0; i < 6; ++i) texels.push_back({40 * i + 10, 200 - 30 * i, 7 * i, 255});
    RefPtr<Texture> texture = Texture::createFromImage(pictureOf(3, 2, texels), "six");
    struct Turn {
        const char* label;
        Affine linear;
    } turns[] = {{"0", {1, 0, 0, 1, 0, 0}},
                 {"90 clockwise", {0, -1, 1, 0, 0, 0}},
                 {"180", {-1, 0, 0, -1, 0, 0}},
                 {"270 clockwise", {0, 1, -1, 0, 0, 0}},
                 {"mirrored in x", {-1, 0, 0, 1, 0, 0}},
                 {"mirrored in y", {1, 0, 0, -1, 0, 0}}};
    for (const Turn& turn : turns) {
        Affine placed = turn.linear;
        placed.tx = 8;
        placed.ty = 8;
        Image frame = draw({pictureQuad(texture.get(), placed)});
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                // Texel (column, row) has its centre at local (column + 0.5, 2 - row - 0.5).
                const Vec2 centre = placed.apply({column + 0.5, 1.5 - row});
                EXPECT_TRUE(same(designCell(frame, int(std::floor(centre.x)), int(std::floor(centre.y))),
                                 texels[row * 3 + column]))
                    << turn.label << ", texel " << column << "," << row;
            }
        int lit = 0;
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4) lit += frame.rgba[i] || frame.rgba[i + 1];
        EXPECT_EQ(lit, 6) << turn.label << ": six texels, six pixels";
    }
}

// Stretched four times, a black-white pair blends bilinearly between the
// texel centres and holds the end colours past them.
TEST_P(PixelTest, ScaledPicturesSampleBilinearly) {
    RefPtr<Texture> texture = Texture::createFromImage(pictureOf(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}}), "pair");
    Image frame = draw({pictureQuad(texture.get(), {4, 0, 0, 4, 0, 0})});
    // Pixel k samples s = (k + 0.5) / 4 - 0.5 texels: weight of white in 256ths, truncated.
    const int expected[] = {0, 0, 31, 95, 159, 223, 255, 255};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(designCell(frame, k, 1).r, expected[k]) << "pixel " << k;
    EXPECT_EQ(designCell(frame, 8, 1).r, 0) << "nothing past the quad";
}

// Upright and stretched both ways (the separable path): down the rows the
// weights run as they do across, and a picture flipped upside down runs back.
TEST_P(PixelTest, UprightStretchesBlendDownTheRowsToo) {
    RefPtr<Texture> texture = Texture::createFromImage(pictureOf(1, 2, {{0, 0, 0, 255}, {255, 255, 255, 255}}), "pair");
    const int expected[] = {0, 0, 31, 95, 159, 223, 255, 255};  // top (texel row 0) to bottom, as across
    Image frame = draw({pictureQuad(texture.get(), {3, 0, 0, 4, 2, 0})});
    Image flipped = draw({pictureQuad(texture.get(), {3, 0, 0, -4, 2, 8})});
    for (int k = 0; k < 8; ++k)
        for (int x = 2; x < 5; ++x) {
            EXPECT_EQ(designCell(frame, x, 7 - k).r, expected[k]) << "row " << k << " from the top, column " << x;
            EXPECT_EQ(designCell(flipped, x, k).r, expected[k]) << "flipped: row " << k << " from the bottom";
        }
    EXPECT_EQ(designCell(frame, 5, 3).r, 0) << "nothing past the quad";
}

TEST_P(PixelTest, AnOddAngleCoversThePixelCentresInsideIt) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(6, 6, {255, 255, 255}), "white");
    const double r = 30 * std::numbers::pi / 180;
    const Affine turned{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 8, 3};
    Image frame = draw({pictureQuad(texture.get(), turned)});
    const Affine back = turned.inverse();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Vec2 local = back.apply({x + 0.5, y + 0.5});
            const bool inside = local.x >= 0 && local.x < 6 && local.y >= 0 && local.y < 6;
            EXPECT_EQ(designCell(frame, x, y).r, inside ? 255 : 0) << x << "," << y;
        }
}

// Half off each edge, and off a corner: what is inside is drawn, nothing
// wraps onto the next row or column.
TEST_P(PixelTest, ClipsAtEveryFrameEdge) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(6, 6, {255, 255, 255}), "white");
    const Vec2 corners[] = {{-3, 5}, {13, 5}, {5, -3}, {5, 13}, {-3, -3}, {13, 13}, {-40, 5}, {5, 40}};
    for (Vec2 at : corners) {
        Image frame = draw({pictureQuad(texture.get(), {1, 0, 0, 1, at.x, at.y})});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool inside = x >= at.x && x < at.x + 6 && y >= at.y && y < at.y + 6;
                ASSERT_EQ(designCell(frame, x, y).r, inside ? 255 : 0)
                    << "picture at " << at.x << "," << at.y << ", pixel " << x << "," << y;
            }
    }
}

// Solid quads: straight into the frame, blended like pictures.
TEST_P(PixelTest, SolidQuadsFillTheirPixels) {
    Quad veil;
    veil.size = {8, 16};
    veil.color = {0, 0, 0};
    veil.opacity = 0.5;
    Quad glow;
    glow.size = {8, 16};
    glow.transform = {1, 0, 0, 1, 8, 0};
    glow.color = {0, 50, 100};
    glow.blend = Blend::Additive;
    Image frame = draw({veil, glow}, {200, 100, 50});
    EXPECT_TRUE(same(designCell(frame, 3, 3), {100, 50, 25}));
    EXPECT_TRUE(same(designCell(frame, 12, 3), {200, 150, 150}));
}

// Nothing visible, or nothing sensible, draws nothing and never fails.
TEST_P(PixelTest, DegenerateAndOutsideQuadsLeaveTheFrame) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(4, 4, {255, 255, 255}), "white");
    const double nan = std::nan("");
    const Affine transforms[] = {{1, 0, 0, 1, 100, 100},    {1, 0, 0, 1, -50, 3}, {0, 0, 0, 0, 5, 5},
                                 {1, 2, 2, 4, 5, 5},        {nan, 0, 0, 1, 0, 0}, {1, 0, 0, 1, nan, 0},
                                 {1e-12, 0, 0, 1e-12, 5, 5}};
    Quad nanSource = pictureQuad(texture.get(), {1, 0, 0, 1, 5, 5});
    nanSource.source.width = nan;
    EXPECT_TRUE(same(designCell(draw({nanSource}, {1, 2, 3}), 6, 6), {1, 2, 3})) << "a source that is not a number";
    for (const Affine& t : transforms) {
        Quad solid;
        solid.size = {4, 4};
        solid.transform = t;
        Image frame = draw({pictureQuad(texture.get(), t), solid}, {1, 2, 3});
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
            ASSERT_TRUE(same(pixelAt(frame, int(i / 4) % kSide, int(i / 4) / kSide), {1, 2, 3}))
                << "transform " << t.a << "," << t.b << "," << t.c << "," << t.d << "," << t.tx;
    }
}

// Far larger than the frame (a broken layout's scale): the covered pixels are
// drawn, coordinates do not overflow, and only the frame's rows are walked.
TEST_P(PixelTest, HugeQuadsCoverTheFrameWithoutOverflow) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(64, 64, {0, 200, 0}), "green");
    const Affine huge[] = {{1e7, 0, 0, 1e7, -5e8, -5e8}, {1e7, 3e6, -3e6, 1e7, -5e6, -5e6}, {1e6, 0, 0, 1, -5e5, 2}};
    for (const Affine& t : huge) {
        Image frame = draw({pictureQuad(texture.get(), t)});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Vec2 local = t.inverse().apply({x + 0.5, y + 0.5});
                const bool inside = local.x >= 0 && local.x < 64 && local.y >= 0 && local.y < 64;
                ASSERT_EQ(designCell(frame, x, y).g, inside ? 200 : 0) << x << "," << y;
            }
    }
}

// An opaque white disc on fully transparent black, stretched: smooth edges
// must blend toward the background, never through grey.
TEST_P(PixelTest, PremultipliedEdgesHaveNoDarkFringe) {
    std::vector<Rgba> texels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const double dx = x - 3.5, dy = y - 3.5;
            texels.push_back(dx * dx + dy * dy < 9 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0});
        }
    RefPtr<Texture> texture = Texture::createFromImage(pictureOf(8, 8, texels), "disc");
    const double r = 20 * std::numbers::pi / 180;
    Affine turned{std::cos(r) * 5, std::sin(r) * 5, -std::sin(r) * 5, std::cos(r) * 5, 30, 2};
    Image frame = draw({pictureQuad(texture.get(), turned)}, {255, 255, 255}, 64, 64);
    int smallest = 255;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
        smallest = std::min({smallest, int(frame.rgba[i]), int(frame.rgba[i + 1]), int(frame.rgba[i + 2])});
    EXPECT_GE(smallest, 254) << "white over white stays white at the edges";

    Image onRed = draw({pictureQuad(texture.get(), turned)}, {255, 0, 0}, 64, 64);
    for (std::size_t i = 0; i < onRed.rgba.size(); i += 4)
        ASSERT_GE(onRed.rgba[i], 254) << "red stays full where white blends over red";
}

// The clear is skipped only where a picture really replaces every pixel.
TEST_P(PixelTest, TheClearShowsUnlessAnOpaqueQuadCoversTheFrame) {
    std::vector<Rgba> holed(16 * 16, {10, 200, 30, 255});
    holed[5 * 16 + 5].a = 0;
    RefPtr<Texture> opaque = Texture::createFromImage(solidImage(16, 16, {10, 200, 30}), "opaque");
    RefPtr<Texture> withHole = Texture::createFromImage(pictureOf(16, 16, holed), "hole");
    const Color3 clear{90, 0, 90};

    Image covered = draw({pictureQuad(opaque.get(), {})}, clear);
    EXPECT_TRUE(same(designCell(covered, 5, 10), {10, 200, 30}));

    Image holedFrame = draw({pictureQuad(withHole.get(), {})}, clear);
    EXPECT_TRUE(same(designCell(holedFrame, 5, 10), {90, 0, 90})) << "the clear shows through the hole";

    Quad faded = pictureQuad(opaque.get(), {});
    faded.opacity = 0.5;
    Image fadedFrame = draw({faded}, clear);
    EXPECT_TRUE(same(designCell(fadedFrame, 5, 10), {50, 100, 60}));

    Quad shy = pictureQuad(opaque.get(), {1, 0, 0, 1, 1, 0});  // one column short
    Image shyFrame = draw({shy}, clear);
    EXPECT_TRUE(same(designCell(shyFrame, 0, 3), {90, 0, 90}));

    // A second frame without the cover must not inherit the first one's pixels.
    Rasterizer r(kSide, kSide, GetParam());
    r.setDesignSize({kSide, kSide});
    r.beginFrame(clear);
    r.drawQuad(pictureQuad(opaque.get(), {}));
    r.endFrame();
    r.beginFrame(clear);
    r.endFrame();
    EXPECT_TRUE(same(designCell(r.frame(), 5, 10), {90, 0, 90}));
}

INSTANTIATE_TEST_SUITE_P(Kernels, PixelTest, ::testing::Values(Kernels::Vector, Kernels::Scalar),
                         [](const auto& info) { return info.param == Kernels::Vector ? "Vector" : "Scalar"; });

// A busy frame of every kind of quad: pictures of odd widths (so every
// vector tail length occurs), turned, scaled, mirrored, tinted, faded, added.
void drawBusyFrame(Rasterizer& r, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto unit = [&] { return std::uniform_real_distribution<double>(0, 1)(random); };
    std::vector<RefPtr<Texture>> pictures;
    for (int i = 0; i < 6; ++i) {
        const int w = 1 + int(unit() * 40), h = 1 + int(unit() * 30);
        std::vector<Rgba> texels;
        for (int k = 0; k < w * h; ++k)
            texels.push_back(
                {int(unit() * 256), int(unit() * 256), int(unit() * 256), i % 2 ? 255 : int(unit() * 256)});
        pictures.push_back(Texture::createFromImage(pictureOf(w, h, texels), "busy"));
    }
    r.beginFrame({20, 40, 60});
    for (int i = 0; i < 300; ++i) {
        Texture* texture = i % 7 == 0 ? nullptr : pictures[i % pictures.size()].get();
        const double angle = i % 3 == 0 ? 0 : unit() * 2 * std::numbers::pi;
        const double sx = i % 4 == 0 ? 1 : (unit() * 3 - 1), sy = i % 4 == 0 ? 1 : unit() * 3;
        Quad quad;
        quad.texture = texture;
        quad.size = texture ? Size{double(texture->width()), double(texture->height())} : Size{unit() * 50, 20};
        quad.source = {0, 0, quad.size.width, quad.size.height};
        quad.transform = {std::cos(angle) * sx, std::sin(angle) * sx, -std::sin(angle) * sy,
                          std::cos(angle) * sy, unit() * 1000 - 20,   unit() * 700 - 30};
        quad.color = {std::uint8_t(unit() * 256), 255, std::uint8_t(i % 2 ? 255 : unit() * 256)};
        quad.opacity = i % 5 == 0 ? 1 : unit();
        quad.blend = i % 6 == 0 ? Blend::Additive : Blend::Alpha;
        r.drawQuad(quad);
    }
    r.endFrame();
}

// Every instruction set compiled in and runnable here (AVX-512, AVX2, SSE4,
// NEON, SVE, ...), not only the one this CPU would pick; the kernels are
// exact, so not one byte may differ.
TEST(RasterizerKernels, EveryVectorTargetAgreesWithTheScalarReference) {
    std::vector<Image> references;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Rasterizer scalar(960, 640, Kernels::Scalar);
        drawBusyFrame(scalar, seed);
        references.push_back(scalar.frame());
    }
    std::string checked;
    for (std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        checked += std::string(" ") + vectorTargetName();
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            Rasterizer vector(960, 640, Kernels::Vector);
            drawBusyFrame(vector, seed);
            const Image& reference = references[seed - 1];
            int worst = 0, differing = 0;
            for (std::size_t i = 0; i < reference.rgba.size(); ++i) {
                const int d = std::abs(int(vector.frame().rgba[i]) - int(reference.rgba[i]));
                worst = std::max(worst, d);
                differing += d != 0;
            }
            EXPECT_EQ(differing, 0) << vectorTargetName() << ", seed " << seed << ": off by up to " << worst;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
    // Which ones ran, for the logs of passes that emulate other vector units.
    std::printf("vector targets held to the reference:%s\n", checked.c_str());
}

// Upright stretched pictures of every kind the separable kernel tells
// apart, each over a noisy frame: magnified (texels picked by lane shuffles),
// shrunk (vectors that gather), a shrink at the edge between the two, one
// texel wide or high, mirrored, a fractional part of a larger picture,
// cut by the frame's edges, tinted, faded and added.
TEST(RasterizerKernels, EveryVectorTargetStretchesUprightPicturesExactlyLikeTheReference) {
    std::mt19937 random(11);
    auto noise = [&](int w, int h, bool opaque) {
        std::vector<Rgba> texels;
        for (int k = 0; k < w * h; ++k)
            texels.push_back(
                {int(random() % 256), int(random() % 256), int(random() % 256), opaque ? 255 : int(random() % 256)});
        return Texture::createFromImage(pictureOf(w, h, texels), "noise");
    };
    RefPtr<Texture> picture = noise(37, 23, false), opaque = noise(53, 41, true);
    RefPtr<Texture> column = noise(1, 9, false), line = noise(13, 1, true), background = noise(301, 211, true);
    struct Stretch {
        const char* label;
        Texture* texture;
        Affine transform;
        Rect source{};  // empty: the whole picture
        Color3 tint{255, 255, 255};
        double opacity = 1;
        Blend blend = Blend::Alpha;
    };
    const Stretch stretches[] = {
        {"magnified as on a phone", picture.get(), {2.5, 0, 0, 1.6875, 10.3, 7.7}},
        {"magnified a lot", opaque.get(), {7.9, 0, 0, 4.1, -3.2, 2.6}},
        {"shrunk", opaque.get(), {0.45, 0, 0, 0.37, 150.5, 90.25}},
        {"shrunk a little", picture.get(), {0.93, 0, 0, 0.97, 200.1, 100.9}},
        {"shrunk to the edge of a shuffle", opaque.get(), {1 / 1.0625, 0, 0, 1, 20, 150}},
        {"one texel wide", column.get(), {6.3, 0, 0, 9.1, 40.6, 30.2}},
        {"one texel high", line.get(), {11.7, 0, 0, 3.3, 60.1, 170.4}},
        {"mirrored across", picture.get(), {-2.2, 0, 0, 1.3, 280.7, 10.1}},
        {"upside down", picture.get(), {1.7, 0, 0, -2.9, 120.2, 205.6}},
        {"part of a larger picture", opaque.get(), {3.1, 0, 0, 2.7, 90.9, 60.3}, {7.25, 5.5, 11.5, 9.75}},
        {"cut by the left and top edges", picture.get(), {4.4, 0, 0, 5.2, -60.3, 110.8}},
        {"cut by the right edge", opaque.get(), {3.3, 0, 0, 1.1, 230.6, 40.4}},
        {"tinted", picture.get(), {2.1, 0, 0, 2.3, 30.5, 120.5}, {}, {200, 90, 255}},
        {"faded", opaque.get(), {1.9, 0, 0, 1.4, 150.2, 20.7}, {}, {255, 255, 255}, 0.4},
        {"added", picture.get(), {2.6, 0, 0, 3.6, 100.8, 80.1}, {}, {255, 255, 255}, 0.8, Blend::Additive},
        {"opaque, replacing", opaque.get(), {1.35, 0, 0, 1.25, 170.3, 120.6}},
    };
    auto drawWith = [&](Kernels kernels, const Stretch& stretch) {
        Rasterizer r(301, 211, kernels);
        r.setDesignSize({301, 211});
        r.beginFrame({0, 0, 0});
        r.drawQuad(pictureQuad(background.get(), {}));
        Quad quad = pictureQuad(stretch.texture, stretch.transform);
        if (stretch.source.width > 0) {
            quad.source = stretch.source;
            quad.size = {stretch.source.width, stretch.source.height};
        }
        quad.color = stretch.tint;
        quad.opacity = stretch.opacity;
        quad.blend = stretch.blend;
        r.drawQuad(quad);
        r.endFrame();
        return r.frame();
    };
    for (const Stretch& stretch : stretches) {
        const Image reference = drawWith(Kernels::Scalar, stretch);
        for (std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            const Image frame = drawWith(Kernels::Vector, stretch);
            int differing = 0;
            for (std::size_t i = 0; i < reference.rgba.size(); ++i) differing += frame.rgba[i] != reference.rgba[i];
            EXPECT_EQ(differing, 0) << stretch.label << ", " << vectorTargetName();
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

TEST(RasterizerKernels, TwoRunsGiveIdenticalFrames) {
    Rasterizer first(960, 640), second(960, 640);
    drawBusyFrame(first, 7);
    drawBusyFrame(second, 7);
    EXPECT_EQ(frameHash(first.frame()), frameHash(second.frame()));
}

}  // namespace
