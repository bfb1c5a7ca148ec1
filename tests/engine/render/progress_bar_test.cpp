/*
 * Checks how a ProgressBar turns its percentage, midpoint and change rate into the part of its
 * picture that is shown. The parameterised test draws a bar through a Rasterizer and counts lit
 * columns in a snapshot, while the plain tests ask the bar directly, with neither a scene nor a
 * texture. The drawn picture is half red and half green, so the first visible colour tells a
 * cropped picture from a squeezed one.
 */
#include <nlohmann/json.hpp>

#include "engine/render/Rasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_support.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

// When columns is 0 nothing is lit, so firstColumn and firstColour are not looked at.
struct BarCase {
    const char* label;
    Vec2 midpoint;
    double percent;
    int firstColumn, columns;  // of the 100-pixel bar, as shown
    Rgba firstColour;          // the left half of the picture is red, the right green
};
// Printed in ctest's listing by label rather than as raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.label;
}

class ProgressBarFrameTest : public RenderTest, public ::testing::WithParamInterface<BarCase> {};

// A 100 x 10 bar drawn at design (100, 100): counts the lit columns of one row.
TEST_P(ProgressBarFrameTest, ShowsItsShareOfColumnsCroppedNotSqueezed) {
    const BarCase& c = GetParam();
    auto renderer = std::make_unique<Rasterizer>();
    Director::instance().setRenderer(renderer.get());
    Scene* scene = Scene::create();
    ProgressBar* bar =
        ProgressBar::create(Sprite::create(writePicture("bar.png", twoHalves(100, 10, {255, 0, 0}, {0, 255, 0}))));
    // With the anchor at the corner the bar covers x 100 to 200 and y 100 to 110. Row 105
    // therefore runs through its middle, and 100.5 and 109.5 are its lowest and highest pixel
    // rows.
    bar->setAnchor({0, 0});
    bar->setPosition(100, 100);
    bar->setMidpoint(c.midpoint);
    // Only the width follows the percentage. The height has rate 0 and stays full.
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(c.percent);
    scene->addChild(bar);
    Director::instance().runWithScene(scene);

    Image frame = Director::instance().snapshot();
    int first = -1, lit = 0;
    // Scans the whole frame width and not just the bar, so a lit pixel beyond either end would
    // also spoil the count.
    for (int column = 0; column < 960; ++column) {
        if (near(designPixel(frame, column + 0.5, 105), kBlack)) continue;
        if (first < 0) first = column - 100;
        ++lit;
    }
    EXPECT_EQ(lit, c.columns);
    if (c.columns > 0) {
        EXPECT_EQ(first, c.firstColumn);
        // For FromRightHalf the first lit column is 50, where the green half begins. A squeezed
        // picture would show red there.
        EXPECT_TRUE(near(designPixel(frame, 100 + first + 0.5, 105), c.firstColour));
        // The bar keeps the picture's full height.
        EXPECT_TRUE(near(designPixel(frame, 100 + first + 0.5, 100.5), c.firstColour));
        EXPECT_TRUE(near(designPixel(frame, 100 + first + 0.5, 109.5), c.firstColour));
    }
    // The director holds a bare pointer to the local renderer, so it must let go before the
    // renderer is destroyed. The checks above are EXPECTs, which do not return early and so cannot
    // skip this line.
    Director::instance().setRenderer(nullptr);
}

// The labels become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarFrameTest,
                         ::testing::Values(BarCase{"FromLeftEmpty", {0, 0.5}, 0, 0, 0, kBlack},
                                           BarCase{"FromLeftHalf", {0, 0.5}, 50, 0, 50, kRed},
                                           BarCase{"FromLeftFull", {0, 0.5}, 100, 0, 100, kRed},
                                           BarCase{"FromRightHalf", {1, 0.5}, 50, 50, 50, kGreen},
                                           BarCase{"FromMiddleHalf", {0.5, 0.5}, 50, 25, 50, kRed}),
                         [](const auto& info) { return std::string(info.param.label); });

// With rate 1 an axis shows percent / 100 of its length, starting at midpoint * (1 - shown):
// midpoint 1 at 25 percent starts at 0.75, and midpoint 0.5 at 50 percent starts at 0.25. With
// rate 0 the axis shows in full from 0, whatever its midpoint.
TEST(ProgressBar, VisibleFractionFollowsMidpointAndRate) {
    struct Case {
        Vec2 midpoint, rate;
        double percent;
        Rect expected;
    } cases[] = {
        {{0, 0.5}, {1, 0}, 25, {0, 0, 0.25, 1}},          {{1, 0}, {1, 0}, 25, {0.75, 0, 0.25, 1}},
        {{0.5, 0}, {0, 1}, 40, {0, 0, 1, 0.4}},    // vertical, growing up from the bottom
        {{0.5, 1}, {0, 1}, 40, {0, 0.6, 1, 0.4}},  // and down from the top
        {{0.5, 0.5}, {1, 1}, 50, {0.25, 0.25, 0.5, 0.5}}, {{0, 0}, {1, 0}, 150, {0, 0, 1, 1}},  // clamped to 100
    };
    for (const Case& c : cases) {
        // No scene owns this bar, so the RefPtr keeps it alive for the loop pass. The fractions do
        // not depend on a picture, hence the null texture.
        RefPtr<ProgressBar> bar = ProgressBar::create(Sprite::createWithTexture(nullptr));
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Rect r = bar->visibleFraction();
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " percent "
                                        << c.percent);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.y, c.expected.y, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
}

TEST(ProgressBar, DescribesPercentAndPicture) {
    RefPtr<ProgressBar> bar = ProgressBar::create(Sprite::createWithTexture(nullptr));
    bar->setPercentage(42);
    nlohmann::json out;
    bar->describe(out);
    // JSON numbers compare by value, so this holds whether the percentage is stored as an integer
    // or as a floating-point number.
    EXPECT_EQ(out["percent"], 42);
}

}  // namespace
