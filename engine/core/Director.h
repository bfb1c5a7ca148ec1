#pragma once
// The director runs the game: it owns the clock, the running scene, the
// scheduler, the event dispatcher, the texture cache and the services, and
// advances everything in fixed steps of the animation interval.
//
// One step, in order: 1 the main-thread queue, 2 input events, 3 scheduler
// (actions, timelines, particles, physics) and the scene switch, 4 render
// (when someone needs the frame), 5 pending screen captures; then the
// settings store is flushed and the autorelease pool drained.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/events/Acceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class Application;
class Scene;
class Node;
class Renderer;
class AudioPlayer;
class SettingsStore;
class HttpClient;
class HostBridge;
class UrlOpener;
class FontBackend;
class WebPages;

// The platform services, chosen at start-up; every one has a null or
// recording twin so the whole game runs with no window, sound card or network.
struct Services {
    std::unique_ptr<AudioPlayer> audio;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<HostBridge> host;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<FontBackend> fonts;
    std::unique_ptr<WebPages> webPages;
    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;
};

// An input event waiting for phase 2 of the next step.
struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Acceleration };
    Kind kind;
    int touchId = 0;
    Vec2 viewPoint{};  // window pixels, origin top left
    int key = 0;
    Acceleration acceleration{};
};

class Director {
public:
    static Director& instance();
    // Tears everything down and starts afresh (tests, a new game run), the
    // application object and all it keeps included.
    static void reset();
    ~Director();

    // --- the application ------------------------------------------------------
    // The object the host drives, held here so that a run's own state lives
    // exactly as long as the run; replacing it destroys the one held before.
    void setApplication(std::unique_ptr<Application> application);
    Application* application() const { return application_.get(); }

    // --- services and subsystems --------------------------------------------
    Services& services() { return services_; }
    void installServices(Services services);
    AudioPlayer& audio();
    SettingsStore& settings();
    HttpClient& http();
    HostBridge& host();
    UrlOpener& urls();
    FontBackend& fonts();
    WebPages& webPages();
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& dispatcher() { return dispatcher_; }
    TextureCache& textures() { return textures_; }
    Files& files() { return files_; }
    MainQueue& mainQueue() { return mainQueue_; }
    Trace& trace() { return trace_; }

    // --- clock ----------------------------------------------------------------
    double animationInterval() const { return interval_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double time() const { return time_; }
    long frame() const { return frame_; }
    // Stops / restarts the frame loop (background / foreground).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setShowStats(bool on) { showStats_ = on; }
    bool showsStats() const { return showStats_; }
    // One fixed step; does nothing while the loop is stopped.
    void step();
    // Steps until the given virtual time has passed.
    void advance(double seconds);

    // --- scenes ------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces the running scene with a fade through black of `seconds`.
    void replaceScene(Scene* scene, double seconds);
    Scene* runningScene() const { return running_.get(); }
    // The scene coming in during a switch, else nullptr.
    Scene* incomingScene() const { return incoming_.get(); }
    bool isSwitching() const { return static_cast<bool>(incoming_); }
    // Ends the game: the host leaves its loop and the process exits with code.
    void end(int code = 0);
    bool hasEnded() const { return ended_; }
    int exitCode() const { return exitCode_; }
    void setEndHandler(std::function<void(int)> fn) { endHandler_ = std::move(fn); }

    // --- view ----------------------------------------------------------------------
    // The rendering view, known by its name; a launch creates one when the
    // host has not.
    bool hasView() const { return !viewName_.empty(); }
    void createView(std::string name) { viewName_ = std::move(name); }
    const std::string& viewName() const { return viewName_; }
    void setDesignSize(Size s) { design_ = s; }
    Size designSize() const { return design_; }
    // Size of the window (or off-screen frame) in pixels.
    void setFrameSize(Size s) { frameSize_ = s; }
    Size frameSize() const { return frameSize_; }
    // Window pixels (origin top left) to design space (origin bottom left),
    // with independent x and y scale; designToView is its exact inverse.
    Vec2 viewToDesign(Vec2 view) const;
    Vec2 designToView(Vec2 design) const;
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }

    // --- input (queued for phase 2 of the next step) --------------------------------
    void queueInput(const InputEvent& e) { input_.push_back(e); }
    // Fingers held at once; a press beyond them is dropped (with one line a
    // step), so a flood of presses in one step costs no more than a hand's.
    static constexpr std::size_t kMostFingers = 20;

    // --- drawing ---------------------------------------------------------------------
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    // Windowed hosts draw every step; headless ones only when a frame is needed.
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    // Draws the current state now (running scene plus the switch's fade).
    void render();
    // The frame as it stands (renders first).
    Image snapshot();
    // Saves the next rendered frame as PNG at path (in the writable folder
    // when relative); done(ok, fullPath) runs on the main thread.
    void captureNextFrame(const std::string& path, std::function<void(bool, const std::string&)> done);
    // Visible nodes in drawing order: overlays last, then by global z (passed
    // down the tree), then tree order by local z.
    std::vector<Node*> drawOrder(bool includeHidden = false) const;

private:
    Director();
    void dispatchInput();
    void stepSwitch(double dt);
    void finishSwitch();
    void emitEnd();

    Services services_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    Files files_;
    TextureCache textures_{files_};
    MainQueue mainQueue_;
    Trace trace_;

    double interval_ = 1.0 / 30;
    double time_ = 0;
    long frame_ = 0;
    bool animating_ = true;
    bool showStats_ = true;
    Size design_{960, 640};
    std::string viewName_;
    Size frameSize_{960, 640};

    RefPtr<Scene> running_;
    RefPtr<Scene> incoming_;
    double switchElapsed_ = 0;
    double switchDuration_ = 0;
    long switchFrame_ = 0;

    std::deque<InputEvent> input_;
    std::vector<Touch> touches_;

    Renderer* renderer_ = nullptr;
    bool renderEveryFrame_ = false;
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;

    bool ended_ = false;
    int exitCode_ = 0;
    std::function<void(int)> endHandler_;

    std::unique_ptr<Application> application_;
};

}  // namespace engine
