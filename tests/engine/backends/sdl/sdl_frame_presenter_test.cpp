// The window shows the rasterizer's frame as it is, and stretched when the
// window is larger: presented on a window of SDL's memory-only video driver,
// read back from the window's surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlFramePresenter.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/render_test_support.h"

using namespace engine;
using namespace render_test;

namespace {

class FramePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only this test's windows go to the memory-only driver.
        ASSERT_EQ(SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE), SDL_TRUE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window_) << SDL_GetError();
        std::string why;
        presenter_ = SdlFramePresenter::create(window_, why);
        ASSERT_TRUE(presenter_) << why;
    }
    void TearDown() override {
        presenter_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    Rgba shown(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        Uint8 r = 0, g = 0, b = 0;
        SDL_LockSurface(surface);
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * surface->format->BytesPerPixel), surface->format, &r, &g,
                   &b);
        SDL_UnlockSurface(surface);
        return {r, g, b};
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlFramePresenter> presenter_;
};

TEST_F(FramePresenterTest, ShowsTheFinishedFramePixelForPixel) {
    Rasterizer rasterizer(960, 640);
    rasterizer.setPresenter([&](const Image& frame) { presenter_->present(frame); });
    rasterizer.beginFrame({0, 0, 255});
    Quad corner;
    corner.size = {10, 20};
    corner.transform = {1, 0, 0, 1, 0, 620};  // the top-left corner, in design space
    corner.color = {250, 120, 10};
    rasterizer.drawQuad(corner);
    rasterizer.endFrame();
    EXPECT_TRUE(near(shown(0, 0), {250, 120, 10}, 0));
    EXPECT_TRUE(near(shown(9, 19), {250, 120, 10}, 0));
    EXPECT_TRUE(near(shown(10, 19), {0, 0, 255}, 0));
    EXPECT_TRUE(near(shown(959, 639), {0, 0, 255}, 0));

    // A window twice as large shows the same frame stretched.
    SDL_SetWindowSize(window_, 1920, 1280);
    presenter_->present(rasterizer.frame());
    ASSERT_EQ(SDL_GetWindowSurface(window_)->w, 1920);
    EXPECT_TRUE(near(shown(2, 2), {250, 120, 10}, 0));
    EXPECT_TRUE(near(shown(16, 36), {250, 120, 10}, 0));
    EXPECT_TRUE(near(shown(24, 36), {0, 0, 255}, 0));
    EXPECT_TRUE(near(shown(1919, 1279), {0, 0, 255}, 0));
}

}  // namespace
