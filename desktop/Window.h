#pragma once
// The desktop window: SDL events turned into the game's input, and fixed
// steps paced to real time. The window is stretched: the frame size follows
// the window, x and y scaled independently.
#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {
class Rasterizer;
class SdlFramePresenter;
}  // namespace engine

namespace harness {
class Harness;
}

namespace desktop {

class Window {
public:
    // Nothing (with the reason in why) when no display can be opened.
    static std::unique_ptr<Window> open(int width, int height, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws the game's frames; each finished one is shown in the window.
    engine::Rasterizer& renderer() { return *renderer_; }
    // From the next frame on, frames are drawn at the window's own size (and
    // follow it as it is resized) instead of at the design size that the
    // presenter stretches.
    void drawAtWindowSize();
    // Delivers waiting window events to the game: mouse as touch, Escape and
    // Back as key 6, Backspace as 7, resizes to the frame size, closing as
    // the end of the game (status 0).
    void pumpEvents(harness::Harness& harness);
    // Sleeps until the next step is due; a machine that falls far behind
    // drops the backlog instead of racing to catch up.
    void waitForNextStep(double interval);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlFramePresenter> presenter_;
    std::unique_ptr<engine::Rasterizer> renderer_;
    bool mouseDown_ = false;
    bool drawAtWindowSize_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point nextStep_;
};

}  // namespace desktop
