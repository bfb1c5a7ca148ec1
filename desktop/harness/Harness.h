#pragma once
// The one way tests, tools, benchmarks and the desktop host drive the game:
// a fresh engine with headless (or host-provided) services, virtual time,
// finger-like input on named nodes, and everything the run shows — trace
// events, log lines, node dumps, frames and the settings store.
//
// Input follows the script semantics: each touch or key is delivered and
// then followed by one step, so a gesture unfolds in time like a finger.
#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/harness/Options.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {
class Node;
class PngWriter;
class Renderer;
class Scene;
class SettingsStore;
}  // namespace engine

namespace harness {

class TraceWriter;

// A target that names no node, or a malformed one: a tap that would miss
// must never pass silently.
class TargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "X,Y" as a point in design coordinates, or nothing.
std::optional<engine::Vec2> parseDesignPoint(const std::string& text);

struct LogLine {
    int level = 0;  // engine::LogLevel
    std::string tag;
    std::string text;
};

class Harness {
public:
    explicit Harness(Options options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const Options& options() const { return options_; }
    // The writable folder in use (ends without '/').
    const std::string& dataFolder() const { return data_; }

    // --- start ---------------------------------------------------------------------
    // Runs a boot function that puts the first scene up (the game's launch).
    void launch(const std::function<void()>& boot);
    void launchScene(engine::Scene* scene);

    // --- time ------------------------------------------------------------------------
    void step(long n = 1);
    // Whole steps: round(seconds / interval).
    void wait(double seconds);
    double time() const;
    long frame() const;
    bool hasEnded() const;
    int exitCode() const;

    // --- input, in design coordinates or on targets ------------------------------
    // TARGET: "X,Y" in design space, or a node name path ("name", "parent/child").
    engine::Vec2 targetPoint(const std::string& target) const;
    void tap(const std::string& target) { tap(targetPoint(target)); }
    void down(const std::string& target) { down(targetPoint(target)); }
    void move(const std::string& target) { move(targetPoint(target)); }
    void up(const std::string& target) { up(targetPoint(target)); }
    void drag(const std::string& from, const std::string& to, double seconds = 0.5) {
        drag(targetPoint(from), targetPoint(to), seconds);
    }
    void rub(const std::string& target, int moves) { rub(targetPoint(target), moves); }
    void tap(engine::Vec2 design);
    void down(engine::Vec2 design);
    void move(engine::Vec2 design);
    void up(engine::Vec2 design);
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.5);
    void rub(engine::Vec2 centre, int moves);
    // A key release with the game's code (6 back, 7 backspace), then a step.
    void key(int code);
    // The app goes to the background / comes back: the game's hooks, and the
    // director's loop stopped / restarted.
    void background();
    void foreground();
    void setBackgroundHooks(std::function<void()> onBackground, std::function<void()> onForeground);

    // --- inspection -----------------------------------------------------------------
    // Every trace event so far, or those of one kind.
    std::vector<nlohmann::json> trace(const std::string& ev = "") const;
    const std::vector<LogLine>& logLines() const { return logs_; }
    // Warning lines tagged "asset": broken or missing files; tests fail on each.
    const std::vector<std::string>& assetProblems() const { return assetProblems_; }
    nlohmann::ordered_json dump() const;
    // Renders the current frame and saves it as PNG; false (and a log line)
    // without a renderer or when the file cannot be written.
    bool screenshot(const std::string& path);
    // The same picture and file, but encoded and written beside the game: the
    // frame is drawn and copied and the file opened now (false, and the log
    // line, at once when that fails), and the run goes on while it is written.
    bool screenshotInBackground(const std::string& path);
    // Waits for every screenshot still being written; answers those that
    // could not be written (each logged as screenshot() logs it), in order.
    std::vector<std::string> finishScreenshots();
    engine::SettingsStore& settings();
    // Steps until a scene whose layer class is `name` runs and its switch is
    // over, or `seconds` have passed.
    bool expectScene(const std::string& name, double seconds = 10);
    // The running scene's layer class, "" when none.
    std::string runningLayerClass() const;
    // The node a name path names in the running scene, or nullptr.
    engine::Node* findNode(const std::string& path) const;

    // --- for the desktop host ----------------------------------------------------
    // Draws with a renderer the host owns (a window); replaces the headless one.
    void useRenderer(engine::Renderer* renderer);
    engine::Renderer* renderer() const;
    // Runs after every step the harness takes (a window's event pump and
    // pacing, periodic screenshots).
    void setStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }

private:
    void installServices();
    void collectTraceAndLogs();
    void writePresets();
    void touch(int kind, engine::Vec2 design);
    void recordLog(engine::LogLevel level, const std::string& tag, const std::string& text);
    std::optional<engine::Image> frameForScreenshot(const std::string& path);
    void collectUnsavedScreenshots();

    Options options_;
    std::string data_;
    bool ownsData_ = false;
    std::atomic<bool> live_ = false;  // the director exists and may be asked for its trace
    std::unique_ptr<engine::Renderer> headlessRenderer_;
    std::unique_ptr<TraceWriter> traceWriter_;
    std::unique_ptr<engine::PngWriter> pngWriter_;  // made with the first screenshot in the background
    std::vector<std::string> unsavedScreenshots_;   // found by a wait, not yet answered
    std::vector<nlohmann::json> events_;
    std::vector<LogLine> logs_;
    std::vector<std::string> assetProblems_;
    std::function<void()> onBackground_, onForeground_;
    std::function<void()> stepHook_;
};

}  // namespace harness
