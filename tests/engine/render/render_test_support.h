#pragma once
// Small helpers for the drawing tests: a scratch asset folder the test fills
// with its own pictures, a log catcher, and pixel probes in design space.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"

namespace render_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

inline engine::Image solidImage(int width, int height, Rgba c) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.reserve(std::size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(),
                          {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), std::uint8_t(c.a)});
    return image;
}

// Left half one colour, right half another: shows which way a picture faces.
inline engine::Image twoHalves(int width, int height, Rgba left, Rgba right) {
    engine::Image image = solidImage(width, height, left);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(right.r), p[1] = std::uint8_t(right.g), p[2] = std::uint8_t(right.b),
            p[3] = std::uint8_t(right.a);
        }
    return image;
}

inline Rgba pixelAt(const engine::Image& image, int column, int row) {
    const std::uint8_t* p = &image.rgba[(std::size_t(row) * image.width + column) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The output pixel under a design point of a 960 x 640 frame (origin bottom left).
inline Rgba designPixel(const engine::Image& frame, double x, double y) {
    const double sx = frame.width / 960.0, sy = frame.height / 640.0;
    return pixelAt(frame, int(x * sx), int((640 - y) * sy));
}

inline ::testing::AssertionResult near(Rgba actual, Rgba expected, int tolerance = 2) {
    auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << "," << actual.g << "," << actual.b << "), expected ("
                                         << expected.r << "," << expected.g << "," << expected.b << ")";
}

inline std::uint64_t frameHash(const engine::Image& image) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::uint8_t byte : image.rgba) h = (h ^ byte) * 1099511628211ull;
    return h ^ (std::uint64_t(image.width) << 32 | std::uint64_t(image.height));
}

// A fresh director whose assets live in a scratch folder, with every
// warning or error line collected so a test can assert on them.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Director::instance().files().setAssetRoot(folder_.string());
    }
    void TearDown() override { engine::Director::reset(); }
    // Writes a picture into the asset folder and returns its asset name.
    std::string writePicture(const std::string& name, const engine::Image& image) {
        EXPECT_TRUE(engine::savePng(image, (folder_ / name).string())) << name;
        return name;
    }
    engine::test::ScratchFolder scratch_{"render"};
    std::filesystem::path folder_ = scratch_.path();
    engine::test::LogCatcher problems_{engine::test::LogCatcher::Keep::Problems, engine::test::LogCatcher::Show::Text};
};

}  // namespace render_test
