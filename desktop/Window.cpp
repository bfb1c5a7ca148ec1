/*
 * Shows software-drawn frames in an SDL window, feeds the window's events to the director and
 * paces the steps to real time. Opening builds a chain in which each part leans on the one before:
 * SDL, the window, the presenter, the rasterizer. A finished frame goes from the rasterizer
 * through a callback to the presenter, while input goes the other way, from SDL's queue into the
 * director's. The window's size links both directions, since touches are mapped through it and the
 * rasterizer may be told to follow it.
 */
#include "desktop/Window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "desktop/harness/Harness.h"
#include "engine/backends/sdl/SdlFramePresenter.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/render/Rasterizer.h"

namespace desktop {
namespace {

// How far the steps may lag behind the clock before the lag is forgotten: 15 steps at 60 a second.
constexpr double kMaxBacklogSeconds = 0.25;

// Milliseconds since the process began (exec, loading and all), for the log
// line that tells how soon the first frame showed; -1 where unknown.
double millisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');  // the program name may hold spaces
    if (close == std::string::npos) return -1;
    // Skips the bracket and the blank after it, so reading starts at field 3 of the line. The loop
    // discards fields 3 to 21, and the next one read is field 22, the start time in clock ticks
    // since boot.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    timespec now{};
    // CLOCK_BOOTTIME also counts from boot, time asleep included, so the two can be subtracted. At
    // 100 ticks a second, a start at tick 5000 is 50 s; if the clock reads 50.12 s the result is
    // 120 ms.
    if (!(fields >> startTicks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec / 1e9 - startTicks / ticksPerSecond) * 1000;
}

// The mouse plays a single finger, hence the fixed touch id. The point stays in window
// coordinates; the director's frame size, kept current by updateFrameSize(), is what relates it to
// the game.
void queueTouch(engine::InputEvent::Kind kind, int x, int y) {
    engine::InputEvent e{};
    e.kind = kind;
    e.touchId = 0;
    e.viewPoint = {static_cast<double>(x), static_cast<double>(y)};
    engine::Director::instance().queueInput(e);
}

// The game's code for a key, or 0 for keys the game does not see.
int gameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::kKeyBack;
        case SDLK_BACKSPACE:
            return engine::kKeyBackspace;
        default:
            return 0;
    }
}

// The view follows the window (touches map through it); so does the drawn
// frame when the window draws at its own size.
void updateFrameSize(SDL_Window* window, engine::Rasterizer* drawnAtWindowSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // An empty size keeps the previous one, so the game never gets a frame without area.
    if (w <= 0 || h <= 0) return;
    engine::Director::instance().setFrameSize({static_cast<double>(w), static_cast<double>(h)});
    if (drawnAtWindowSize) drawnAtWindowSize->setOutputSize(w, h);
}

}  // namespace

std::unique_ptr<Window> Window::open(int width, int height, std::string& why) {
    // Asking SDL with no display in sight only makes its drivers print noise.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        why = "no X11 or Wayland display";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; unless
    // someone chose one on purpose, that is no window for a person.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        // No Window exists yet whose destructor would do this, so the subsystems are shut down by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        why = "no X11 or Wayland display";
        return nullptr;
    }
    // From here on the destructor undoes the work, the SDL start included, so the failures below
    // just return. It copes with a half-built window.
    std::unique_ptr<Window> self(new Window());
    self->window_ = SDL_CreateWindow("Cradlekin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE);
    if (!self->window_) {
        why = SDL_GetError();
        return nullptr;
    }
    self->presenter_ = engine::SdlFramePresenter::create(self->window_, why);
    if (!self->presenter_) return nullptr;
    // The frame keeps the design size (unless asked to draw at the window's);
    // the presenter stretches it to the window.
    self->renderer_ = std::make_unique<engine::Rasterizer>(width, height);
    // The callback holds a plain pointer to the presenter, which is why the destructor drops the
    // renderer first. Its own flag makes the log line appear after the first frame and not again.
    self->renderer_->setPresenter(
        [presenter = self->presenter_.get(), first = true](const engine::Image& frame) mutable {
            presenter->present(frame);
            if (std::exchange(first, false))
                engine::log(engine::LogLevel::Info, "window",
                            "first frame shown " + std::to_string(std::lround(millisecondsSinceProcessStart())) +
                                " ms after start (" + presenter->backendName() + ")");
        });
    return self;
}

void Window::drawAtWindowSize() {
    // The flag makes pumpEvents() pass the rasterizer along on later resizes; the call below
    // applies the present size at once.
    drawAtWindowSize_ = true;
    updateFrameSize(window_, renderer_.get());
}

Window::~Window() {
    // Reverse order of building: the renderer's callback points at the presenter, the presenter
    // was made for the window, and the window needs SDL running.
    renderer_.reset();
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::pumpEvents(harness::Harness& harness) {
    using Kind = engine::InputEvent::Kind;
    auto& director = engine::Director::instance();
    engine::Rasterizer* resized = drawAtWindowSize_ ? renderer_.get() : nullptr;
    // Brought up to date before any event is read, so that touches are queued against the current
    // size.
    updateFrameSize(window_, resized);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Doesn't leave the loop: the events still waiting are delivered too.
                director.end(0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    queueTouch(Kind::TouchBegan, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts as a touch just while the left button is held. Likewise a release
                // without a press seen here is dropped, so the game gets no end of a touch that
                // never began.
                if (mouseDown_) queueTouch(Kind::TouchMoved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    queueTouch(Kind::TouchEnded, e.button.x, e.button.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Keys with code 0 are not the game's. Repeats are dropped, so a held key gives
                // one press and one release.
                if (int code = gameKey(e.key.keysym.sym); code && !e.key.repeat) {
                    engine::InputEvent k{};
                    k.kind = e.type == SDL_KEYDOWN ? Kind::KeyPressed : Kind::KeyReleased;
                    k.key = code;
                    director.queueInput(k);
                }
                break;
            case SDL_WINDOWEVENT:
                // SDL also reports RESTORED when a maximized window returns to its normal size.
                // The test for a stopped director keeps that from counting as a return from the
                // background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    harness.background();
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED && !director.isAnimating())
                    harness.foreground();
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    updateFrameSize(window_, resized);
                break;
            default:
                break;
        }
    }
}

void Window::waitForNextStep(double interval) {
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
    const auto now = clock::now();
    // Starts the schedule on the first call and again after too long a lag. With steps of 0.02 s,
    // due at 1.00 and now 1.30, the lag of 0.30 is over the limit, so the next step is due at
    // 1.32.
    if (!started_ || now - nextStep_ > std::chrono::duration<double>(kMaxBacklogSeconds)) {
        started_ = true;
        nextStep_ = now;
    }
    // Counts from the previous due time, not from now, so late wake-ups don't add up. Due at 1.00
    // and now 1.05, the next is 1.02, already past: there is no sleep, and the steps run on until
    // they have caught up.
    nextStep_ += step;
    if (nextStep_ > now) std::this_thread::sleep_until(nextStep_);
}

}  // namespace desktop
