/*
 * Draws small scenes and single quads with the software rasteriser, reads the frame back and
 * compares chosen pixels with colours worked out by hand. The expectations rest on a design space
 * of 960 by 640 units with y running up from the bottom, which is stretched onto the output when
 * that has another size. The fixture tests go through the Director: buildScene starts a scene and
 * snapshot returns its picture. The others call the renderer directly, in the order beginFrame
 * with the clear colour, drawQuad, endFrame, readPixels.
 */
#include "engine/render/Rasterizer.h"

#include <limits>

#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_support.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr Rgba kBlue{0, 0, 255};

// The fixture owns the renderer while the Director gets a bare pointer to it, so the pointer has
// to be withdrawn before the renderer goes.
class HeadlessFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        renderer_ = std::make_unique<Rasterizer>(960, 640);
        ASSERT_TRUE(renderer_);
        Director::instance().setRenderer(renderer_.get());
    }
    void TearDown() override {
        // Detach first, then let the base class clean up, and destroy the renderer last; in
        // another order the Director could be left with a dangling pointer.
        Director::instance().setRenderer(nullptr);
        RenderTest::TearDown();
        renderer_.reset();
    }

    // A full-screen background, a rotated, scaled and tinted sprite, an
    // additive one, a half-transparent one and one at an odd angle.
    void buildScene() {
        Scene* scene = Scene::create();
        Sprite* background = Sprite::create(writePicture("bg.png", solidImage(4, 4, kBlue)));
        background->setAnchor({0, 0});
        // 4 by 4 pixels times 240 and 160 gives 960 by 640. With the anchor in the corner the
        // sprite grows up and right from the origin, and order -1 puts it behind the others.
        background->setScale(240, 160);
        scene->addChild(background, -1);

        // Red on the left, white on the right; turned a quarter clockwise
        // the white half points down.
        Sprite* turned = Sprite::create(writePicture("halves.png", twoHalves(40, 20, {255, 0, 0}, {255, 255, 255})));
        turned->setPosition(300, 200);
        turned->setScale(2);
        turned->setRotation(90);
        turned->setColor({128, 255, 255});
        scene->addChild(turned);

        Sprite* glow = Sprite::create(writePicture("glow.png", solidImage(20, 20, {0, 128, 0})));
        glow->setPosition(600, 300);
        glow->setBlend(Blend::Additive);
        scene->addChild(glow);

        Sprite* veil = Sprite::create(writePicture("veil.png", solidImage(20, 20, {255, 255, 255})));
        veil->setPosition(800, 500);
        veil->setOpacity(128);
        scene->addChild(veil);

        // Reuses the picture written for the turned sprite above, so this line has to come after
        // that one.
        Sprite* odd = Sprite::create("halves.png");
        odd->setPosition(150, 500);
        odd->setRotation(37);
        odd->setScale(1.7, 0.6);
        scene->addChild(odd);

        Director::instance().runWithScene(scene);
    }

    std::unique_ptr<Rasterizer> renderer_;
};

TEST_F(HeadlessFrameTest, ShowsTransformTintAndBlendWhereExpected) {
    buildScene();
    Image frame = Director::instance().snapshot();
    ASSERT_EQ(frame.width, 960);
    ASSERT_EQ(frame.height, 640);
    // Setting this environment variable to a path keeps the frame there for a look by eye; unset,
    // nothing is written.
    if (const char* keep = std::getenv("CRADLEKIN_KEEP_FRAME")) savePng(frame, keep);

    // Positions are in design units. The turned sprite is 40 by 20, doubled to 80 by 40 and then
    // turned, so around (300, 200) it covers x 280 to 320 and y 160 to 240. Its tint multiplies
    // the channels: red 255 * 128 / 255 gives 128, while white keeps its full green and blue.
    struct Probe {
        const char* what;
        double x, y;
        Rgba expected;
    } probes[] = {
        {"background, bottom left", 5, 5, kBlue},
        {"background, top right", 955, 635, kBlue},
        {"red half above the centre, tinted", 300, 230, {128, 0, 0}},
        {"white half below the centre, tinted", 300, 170, {128, 255, 255}},
        {"beside the turned sprite (it is 40 wide now)", 330, 200, kBlue},
        {"inside its height (80 after scaling)", 300, 236, {128, 0, 0}},
        {"above its height", 300, 245, kBlue},
        {"additive green over blue", 600, 300, {0, 128, 255}},
        {"half-transparent white over blue", 800, 500, {128, 128, 255}},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(near(designPixel(frame, probe.x, probe.y), probe.expected)) << probe.what;
    EXPECT_TRUE(problems_.empty());
}

TEST_F(HeadlessFrameTest, TwoRunsGiveTheSamePixels) {
    buildScene();
    // Hashes are compared exactly, without the tolerance of near, so a single differing pixel is
    // meant to show. The second snapshot would also reveal state carried over from the first
    // frame.
    const std::uint64_t first = frameHash(Director::instance().snapshot());
    EXPECT_EQ(frameHash(Director::instance().snapshot()), first) << "the same renderer drawing again";

    // A whole new director and renderer.
    Director::instance().setRenderer(nullptr);
    Director::reset();
    renderer_ = std::make_unique<Rasterizer>(960, 640);
    // The new Director needs the asset root before buildScene runs, because that loads halves.png
    // by its bare name.
    Director::instance().files().setAssetRoot(folder_.string());
    Director::instance().setRenderer(renderer_.get());
    buildScene();
    EXPECT_EQ(frameHash(Director::instance().snapshot()), first);
}

// --- the renderer on its own ---------------------------------------------------------

Quad solidQuad(Rect rect, Color3 color, double opacity = 1, Blend blend = Blend::Alpha) {
    Quad quad;
    quad.size = {rect.width, rect.height};
    // A plain shift: the quad spans 0 to its size in local units and the last two numbers move it
    // to the rectangle's corner. No texture is set, so the colour alone fills it.
    quad.transform = Affine{1, 0, 0, 1, rect.x, rect.y};
    quad.color = color;
    quad.opacity = opacity;
    quad.blend = blend;
    return quad;
}

TEST(Rasterizer, StretchesTheDesignSpaceWithIndependentScales) {
    auto renderer = std::make_unique<Rasterizer>(480, 640);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->outputSize(), (Size{480, 640}));
    renderer->beginFrame({0, 0, 0});
    renderer->drawQuad(solidQuad({0, 0, 480, 320}, {255, 0, 0}));  // the bottom-left quarter
    renderer->endFrame();
    // pixelAt counts rows from the top, unlike designPixel. The quad ends at design x 480, which
    // is pixel 240, and fills rows 320 to 639, so the probes at 235, 245 and 315 sit five pixels
    // or so from its edges.
    Image frame = renderer->readPixels();
    ASSERT_EQ(frame.width, 480);
    EXPECT_TRUE(near(pixelAt(frame, 100, 500), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(frame, 235, 635), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(frame, 245, 500), {0, 0, 0})) << "x scale is a half";
    EXPECT_TRUE(near(pixelAt(frame, 100, 315), {0, 0, 0})) << "y runs up from the bottom";
}

// A window that draws at its own size: the next frame has the new size, the
// design space stretched onto it, and nothing of the old frame left over.
TEST(Rasterizer, AnotherOutputSizeStretchesTheNextFrame) {
    Rasterizer renderer(960, 640);
    renderer.beginFrame({0, 0, 0});
    renderer.drawQuad(solidQuad({0, 0, 960, 640}, {0, 255, 0}));
    renderer.endFrame();
    // The scales become 1920 / 960 = 2 and 900 / 640 = 1.40625, so the red quad ends at column 960
    // and starts at row 450. The black probes just outside it would be green if the first frame
    // showed through.
    renderer.setOutputSize(1920, 900);
    EXPECT_EQ(renderer.outputSize(), (Size{1920, 900}));
    renderer.beginFrame({0, 0, 0});
    renderer.drawQuad(solidQuad({0, 0, 480, 320}, {255, 0, 0}));  // the bottom-left quarter
    renderer.endFrame();
    const Image frame = renderer.readPixels();
    ASSERT_EQ(frame.width, 1920);
    ASSERT_EQ(frame.height, 900);
    EXPECT_TRUE(near(pixelAt(frame, 955, 455), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(frame, 965, 455), {0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(frame, 955, 445), {0, 0, 0}));
    renderer.setOutputSize(0, -5);
    EXPECT_EQ(renderer.outputSize(), (Size{1, 1})) << "a side below one counts as one";
}

// Every turn and mirror must carry the picture with it: each quadrant of a
// four-colour picture lands where the transform sends that quadrant's centre.
// The large picture drawn large is where the software rasteriser's 32-bit
// arithmetic used to overflow and read stray memory.
Image quadrants(int side) {
    const Rgba topLeft{255, 0, 0}, topRight{0, 255, 0}, bottomLeft{0, 0, 255}, bottomRight{255, 255, 255};
    Image picture = twoHalves(side, side, topLeft, topRight);
    Image bottom = twoHalves(side, side, bottomLeft, bottomRight);
    // Byte offset of the lower half, at four bytes a pixel with the top row first: for side 40 it
    // is 20 * 40 * 4 = 3200 of 6400. The sides should be even so that the quadrants are equal.
    const std::size_t half = std::size_t(side / 2) * side * 4;
    std::copy(bottom.rgba.begin() + half, bottom.rgba.end(), picture.rgba.begin() + half);
    return picture;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so that function has to stay in the same
// namespace as this type.
struct PictureSize {
    const char* label;
    int side;          // texture pixels
    double shownSide;  // design units
};
// Printed in ctest's listing by label rather than as raw bytes.
void PrintTo(const PictureSize& c, std::ostream* os) {
    *os << c.label;
}

class TurnsAndMirrors : public ::testing::TestWithParam<PictureSize> {};

TEST_P(TurnsAndMirrors, CarryThePictureAlong) {
    const PictureSize& size = GetParam();
    RefPtr<Texture> texture = Texture::createFromImage(quadrants(size.side), "quadrants");
    struct Turn {
        double degrees, sx, sy;
    } turns[] = {{0, 1, 1},  {90, 1, 1}, {180, 1, 1}, {270, 1, 1},    {37, 1, 1},
                 {0, -1, 1}, {0, 1, -1}, {90, -1, 1}, {-90, 1.5, 0.5}};
    auto renderer = std::make_unique<Rasterizer>();
    const double k = size.shownSide / size.side, n = size.side;
    for (const Turn& turn : turns) {
        // Degrees count clockwise, but with y up a positive mathematical angle turns the other
        // way, hence the minus.
        const double r = -turn.degrees * 3.14159265358979323846 / 180;
        Affine rotate{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 480, 320};
        // The right-hand matrix acts first: it scales the picture and moves its centre to the
        // origin, so that the turn happens about the centre, which then lands on (480, 320). The
        // shift carries the sign of the scale to keep a mirrored picture centred. For side 40
        // shown at 120, k is 3; local (10, 30) becomes (-30, 30), and a turn of 90 sends it to
        // (510, 350).
        Affine local = rotate * Affine{turn.sx * k, 0, 0, turn.sy * k, -n / 2 * k * turn.sx, -n / 2 * k * turn.sy};
        Quad quad;
        quad.texture = texture.get();
        quad.source = {0, 0, n, n};
        quad.size = {n, n};
        quad.transform = local;
        renderer->beginFrame({0, 0, 0});
        renderer->drawQuad(quad);
        renderer->endFrame();
        Image frame = renderer->readPixels();
        // Quadrant centres in local units, where y runs up, so the picture's top left is at a
        // quarter across and three quarters up. Even the large picture stretched by 1.5 keeps them
        // on the frame: 320 plus or minus 300 is 20 and 620.
        struct {
            Vec2 at;
            Rgba colour;
        } probes[] = {{{n / 4, n * 3 / 4}, {255, 0, 0}},
                      {{n * 3 / 4, n * 3 / 4}, {0, 255, 0}},
                      {{n / 4, n / 4}, {0, 0, 255}},
                      {{n * 3 / 4, n / 4}, {255, 255, 255}}};
        for (auto& probe : probes) {
            Vec2 p = local.apply(probe.at);
            EXPECT_TRUE(near(designPixel(frame, p.x, p.y), probe.colour))
                << "turned " << turn.degrees << " scaled " << turn.sx << "," << turn.sy << " at local " << probe.at.x
                << "," << probe.at.y;
        }
    }
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, TurnsAndMirrors,
                         ::testing::Values(PictureSize{"Small", 40, 120}, PictureSize{"LargeShownLarge", 1024, 800}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Rasterizer, FullScreenPictureAtOutputSize) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(960, 640, {10, 200, 30}), "background");
    auto renderer = std::make_unique<Rasterizer>();
    Quad quad;
    quad.texture = texture.get();
    quad.source = {0, 0, 960, 640};
    quad.size = {960, 640};
    renderer->beginFrame({0, 0, 0});
    renderer->drawQuad(quad);
    renderer->endFrame();
    Image frame = renderer->readPixels();
    // The first two points are the centres of opposite corner pixels, where a picture falling
    // short by one pixel would show the black clear colour.
    for (Vec2 p : {Vec2{0.5, 0.5}, Vec2{959.5, 639.5}, Vec2{480, 320}})
        EXPECT_TRUE(near(designPixel(frame, p.x, p.y), {10, 200, 30}));
}

// A broken layout can scale a node absurdly or feed it NaN; the frame goes on.
TEST(Rasterizer, AbsurdTransformsDrawNothingHarmful) {
    RefPtr<Texture> texture = Texture::createFromImage(solidImage(64, 64, {255, 0, 0}), "red");
    auto renderer = std::make_unique<Rasterizer>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In turn: huge and turned, huge and upright (from -5e8 to 1.4e8, so across the whole screen),
    // not a number, and collapsed to a point, which has no inverse.
    const Affine transforms[] = {
        {1e7, 3e6, -3e6, 1e7, -5e8, -5e8}, {1e7, 0, 0, 1e7, -5e8, -5e8}, {nan, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 10, 10}};
    renderer->beginFrame({0, 0, 0});
    for (const Affine& t : transforms) {
        Quad quad;
        quad.texture = texture.get();
        quad.source = {0, 0, 64, 64};
        quad.size = {64, 64};
        quad.transform = t;
        renderer->drawQuad(quad);
        // The same transform again without a texture, to cover solid quads too.
        quad.texture = nullptr;
        renderer->drawQuad(quad);
    }
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixels().width, 960);
}

TEST(Rasterizer, SolidQuadsBlendLikeTheFadeNeeds) {
    auto renderer = std::make_unique<Rasterizer>();
    renderer->beginFrame({200, 100, 50});
    // The two quads meet at y 320 without overlapping, so each probe sees one blend over the clear
    // colour. Black at half opacity halves it to (100, 50, 25); the additive quad gives 200 + 0,
    // 100 + 50 and 50 + 100.
    renderer->drawQuad(solidQuad({0, 0, 960, 320}, {0, 0, 0}, 0.5));
    renderer->drawQuad(solidQuad({0, 320, 960, 320}, {0, 50, 100}, 1, Blend::Additive));
    renderer->endFrame();
    Image frame = renderer->readPixels();
    EXPECT_TRUE(near(designPixel(frame, 480, 100), {100, 50, 25}));
    EXPECT_TRUE(near(designPixel(frame, 480, 500), {200, 150, 150}));
}

}  // namespace
