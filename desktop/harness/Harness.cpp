/*
 * Runs the engine for one session, from construction to destruction. The constructor resets the
 * Director singleton, attaches the trace and log sinks, installs services and the application,
 * then stores the presets. Waits, gestures, keys and expectScene all advance the game through
 * step(), so the step hook and the end-of-run check apply to each of them. What the run reports
 * gathers in events_, logs_ and assetProblems_. The director holds raw pointers and callbacks into
 * this object, which fixes the order of the teardown.
 */
#include "desktop/harness/Harness.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "app/GameApplication.h"
#include "desktop/harness/NodeDump.h"
#include "desktop/harness/TraceWriter.h"
#include "engine/backends/desktop/ConfigHostBackend.h"
#include "engine/backends/desktop/DesktopUrlOpener.h"
#include "engine/backends/png/PngCodec.h"
#include "engine/backends/settingsfile/XmlSettingsBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Fonts.h"
#include "engine/services/Host.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"

namespace fs = std::filesystem;
using engine::Director;
using engine::InputEvent;
using engine::Vec2;

namespace harness {
namespace {

// Used alike as design size, initial frame size and size of the headless rasterizer.
constexpr double kDesignWidth = 960, kDesignHeight = 640;
constexpr double kRubRadius = 6;  // design points: a small circle, like a finger rubbing
// Every touch carries this one id, so a gesture is a single finger.
constexpr int kTouchId = 0;

// mkdtemp replaces the six X in place and creates the folder, so the edited pattern is itself the
// path to return.
std::string freshTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "cradlekin-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    return pattern;
}

const char* levelLetter(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return "D";
        case engine::LogLevel::Info:
            return "I";
        case engine::LogLevel::Warning:
            return "W";
        case engine::LogLevel::Error:
            return "E";
    }
    // Reached only by a value outside the four cases above.
    return "?";
}

// Empty parts are dropped: "/menu//play/" gives "menu" and "play", while "" and "/" give no parts
// at all.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

// Both halves must be used up entirely by the number: "10px,20" fails because stod reads 2 of 4
// characters, and "1,2,3" because it stops at the second comma.
std::optional<Vec2> parseDesignPoint(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
        std::size_t usedX = 0, usedY = 0;
        const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
        const double x = std::stod(xs, &usedX), y = std::stod(ys, &usedY);
        // stod also accepts "inf" and "nan", which are no usable points.
        if (usedX != xs.size() || usedY != ys.size() || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        return Vec2{x, y};
    } catch (const std::exception&) {
        // stod throws when a half holds no number or one too large for a double.
        return std::nullopt;
    }
}

namespace {

// First node named parts[0] in the scene (depth first), then the first node
// named parts[1] below that, and so on. On failure, why names the part.
engine::Node* findByNamePath(engine::Node* root, const std::vector<std::string>& parts, std::string& why) {
    // With no parts the loop is skipped and the root itself is the answer.
    engine::Node* at = root;
    std::string walked;
    for (const auto& part : parts) {
        // There is no backtracking: once a node matches a part, a later node of the same name is
        // not tried, even if only that one has the next part below it.
        engine::Node* next = at ? at->findNamed(part) : nullptr;
        if (!next) {
            why = walked.empty() ? "no node named \"" + part + "\""
                                 : "no node named \"" + part + "\" below \"" + walked + "\"";
            return nullptr;
        }
        walked += (walked.empty() ? "" : "/") + part;
        at = next;
    }
    return at;
}

}  // namespace

// The order matters: the reset gives a fresh director before anything is attached to it, live_ is
// set before the log sink can run, and the presets need the settings store that installServices()
// makes.
Harness::Harness(Options options) : options_(std::move(options)) {
    Director::reset();
    live_ = true;
    engine::setLogToStderr(options_.logToStderr);
    engine::setStderrLevel(options_.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    if (options_.data.empty()) {
        // Only a folder made here is deleted by the destructor; one the caller names is kept.
        data_ = freshTempFolder();
        ownsData_ = true;
    } else {
        data_ = options_.data;
        std::error_code ec;
        // A failure is logged rather than thrown, and the run goes on.
        fs::create_directories(data_, ec);
        if (ec)
            engine::log(engine::LogLevel::Error, "harness",
                        "cannot create the data folder " + data_ + ": " + ec.message());
    }

    // Attached before services and application exist, so that what they log while being set up is
    // recorded too.
    collectTraceAndLogs();
    auto& director = Director::instance();
    director.files().setAssetRoot(options_.assets);
    // data_ has no trailing slash, so it is added here.
    director.files().setWritablePath(data_ + "/");
    director.setDesignSize({kDesignWidth, kDesignHeight});
    director.setFrameSize({kDesignWidth, kDesignHeight});
    // Thirty steps make one virtual second; wait() and drag() derive their step counts from this
    // interval.
    director.setAnimationInterval(1.0 / 30);
    engine::setImageCodec(std::make_unique<engine::PngCodec>());
    if (options_.render) {
        // Ownership stays here; the director gets only a raw pointer.
        headlessRenderer_ =
            std::make_unique<engine::Rasterizer>(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
        director.setRenderer(headlessRenderer_.get());
    }
    installServices();
    // The game's application, holding the run's session, from the start:
    // whatever the run builds (a screen on its own, the whole game) shares it.
    GameApplication::install(options_.game);
    writePresets();
}

// Takes the run down so that nothing is called or drawn through after it is gone: pending pictures
// first, then the director, and only then the renderer, log sink and trace writer it could still
// reach.
Harness::~Harness() {
    collectUnsavedScreenshots();
    // Lines logged while the engine goes down are kept, but no longer traced:
    // the director being destroyed must not be asked for its trace.
    live_ = false;
    Director::reset();
    headlessRenderer_.reset();
    // The sink captures this object, so it must not outlive it.
    engine::setLogSink({});
    if (traceWriter_) traceWriter_->close();
    if (ownsData_) {
        std::error_code ec;
        // Errors are ignored, since a destructor should not throw over a leftover folder.
        fs::remove_all(data_, ec);
    }
}

// Sends each trace event to the optional file and to events_, and each log line to recordLog().
// The thread that calls this, the one constructing the harness, counts as the main thread.
void Harness::collectTraceAndLogs() {
    auto& trace = Director::instance().trace();
    if (!options_.traceFile.empty()) {
        traceWriter_ = std::make_unique<TraceWriter>(options_.traceFile);
        // The lambda holds a raw pointer, so traceWriter_ has to stay alive until the director,
        // with its trace, is reset.
        trace.addSink([writer = traceWriter_.get()](const nlohmann::json& e) { writer->write(e); });
    }
    trace.addSink([this](const nlohmann::json& e) { events_.push_back(e); });
    // Worker threads (transfers) may log too: their lines are recorded on
    // the main thread, through the director's queue, like their results.
    const auto mainThread = std::this_thread::get_id();
    // Looked up now, so a worker thread needs no call to Director::instance() in order to post.
    engine::MainQueue* queue = &Director::instance().mainQueue();
    engine::setLogSink(
        [this, mainThread, queue](engine::LogLevel level, const std::string& tag, const std::string& text) {
            // A worker's line is dropped once live_ is false, because the queue goes away with the
            // director. live_ is atomic because those threads read it here.
            if (std::this_thread::get_id() == mainThread)
                recordLog(level, tag, text);
            else if (live_)
                queue->post([this, level, tag, text] { recordLog(level, tag, text); });
        });
}

// A Warning tagged "asset" with text "x.png" lands in three places: in logs_, in assetProblems_,
// and in the trace as "W/asset: x.png". After live_ is cleared the trace part is left out.
void Harness::recordLog(engine::LogLevel level, const std::string& tag, const std::string& text) {
    logs_.push_back({static_cast<int>(level), tag, text});
    if (level == engine::LogLevel::Warning && tag == "asset") assetProblems_.push_back(text);
    if (live_)
        Director::instance().trace().emit("log", {{"text", std::string(levelLetter(level)) + "/" + tag + ": " + text}});
}

// Fills each service with the backend the options ask for, or with an inert one, then hands the
// whole set to the director.
void Harness::installServices() {
    auto& director = Director::instance();
    auto& trace = director.trace();
    engine::Services services;

    std::unique_ptr<engine::AudioBackend> audio;
    if (options_.soundDevice) audio = options_.soundDevice();
    // Covers both no factory and a factory that answers null; http below does the same.
    if (!audio) audio = std::make_unique<engine::SilentAudioBackend>();
    services.audio = std::make_unique<engine::AudioPlayer>(std::move(audio), trace);

    std::unique_ptr<engine::SettingsBackend> store;
    // Without file settings the store lives in memory and starts empty on each run.
    if (options_.fileSettings)
        store = std::make_unique<engine::XmlSettingsBackend>(data_);
    else
        store = std::make_unique<engine::MemorySettingsBackend>();
    services.settings = std::make_unique<engine::SettingsStore>(std::move(store), trace);

    std::unique_ptr<engine::HttpBackend> http;
    if (options_.network) http = options_.network();
    if (!http) http = std::make_unique<engine::OfflineHttpBackend>();
    services.http = std::make_unique<engine::HttpClient>(std::move(http), director.mainQueue(), trace);

    std::unique_ptr<engine::HostBackend> host;
    if (options_.hostConfig.empty())
        host = std::make_unique<engine::AbsentHostBackend>();
    else
        host = engine::ConfigHostBackend::fromFile(options_.hostConfig);
    services.host = std::make_unique<engine::HostBridge>(std::move(host), trace);

    std::unique_ptr<engine::UrlOpenerBackend> urls;
    if (options_.openUrls)
        urls = std::make_unique<engine::DesktopUrlOpener>();
    else
        urls = std::make_unique<engine::NullUrlOpenerBackend>();
    services.urls = std::make_unique<engine::UrlOpener>(std::move(urls), trace);
    // Unlike audio and http, fonts get no substitute: without a factory the pointer stays null.
    if (options_.fonts) services.fonts = options_.fonts();
    director.installServices(std::move(services));
}

void Harness::writePresets() {
    auto& store = settings();
    for (const auto& preset : options_.presets) writeHostSetting(store, preset.key, preset.value);
    // Flushed once after the last preset rather than after each one.
    store.flushIfChanged();
}

// --- start --------------------------------------------------------------------------------
void Harness::launch(const std::function<void()>& boot) {
    // An empty function is allowed and puts up no scene. The pool is drained straight after, so
    // objects the boot left autoreleased do not linger.
    if (boot) boot();
    engine::AutoreleasePool::instance().drain();
}

void Harness::launchScene(engine::Scene* scene) {
    Director::instance().runWithScene(scene);
    engine::AutoreleasePool::instance().drain();
}

// --- time ---------------------------------------------------------------------------------
void Harness::step(long n) {
    // The end is checked before each step, so once the director has ended further calls do nothing
    // but flush the trace. The same flush happens when n is zero or negative.
    auto& director = Director::instance();
    for (long i = 0; i < n && !director.hasEnded(); ++i) {
        director.step();
        if (stepHook_) stepHook_();
    }
    if (traceWriter_) traceWriter_->flush();
}

void Harness::wait(double seconds) {
    // At 30 steps a second, wait(1) takes 30 steps, while wait(0.01) rounds 0.3 down to 0 and
    // takes none.
    const double steps = std::round(seconds / Director::instance().animationInterval());
    // Written as a negation so that NaN returns here too, along with zero and negative counts.
    if (!(steps > 0)) return;
    // Casting a double beyond the range of long is undefined, so huge or infinite waits are
    // capped.
    step(steps < static_cast<double>(std::numeric_limits<long>::max()) ? static_cast<long>(steps)
                                                                       : std::numeric_limits<long>::max());
}

double Harness::time() const {
    return Director::instance().time();
}
long Harness::frame() const {
    return Director::instance().frame();
}
bool Harness::hasEnded() const {
    return Director::instance().hasEnded();
}
int Harness::exitCode() const {
    return Director::instance().exitCode();
}

// --- input --------------------------------------------------------------------------------
Vec2 Harness::targetPoint(const std::string& target) const {
    // Coordinates are tried first, and text with a comma is never looked up as a name: "10,x" is
    // reported as malformed, not as a missing node.
    if (auto point = parseDesignPoint(target)) return *point;
    if (target.find(',') != std::string::npos)
        throw TargetError("\"" + target + "\" is neither X,Y in design coordinates nor a node name");
    auto* scene = Director::instance().runningScene();
    if (!scene) throw TargetError("no scene is running, so there is no node \"" + target + "\"");
    std::string why;
    engine::Node* node = findByNamePath(scene, splitPath(target), why);
    if (!node)
        throw TargetError(why + " in the running scene " + scene->layerClassName() + " (target \"" + target + "\")");
    // The centre as it is at this moment; a node that moves later is not followed. The string form
    // of drag() resolves both ends before its first step.
    return node->worldBoundingBox().center();
}

// Queues the event in view coordinates, then steps so that it is delivered before the call
// returns. The kind is an int because the header does not declare InputEvent.
void Harness::touch(int kind, Vec2 design) {
    InputEvent e{};
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.touchId = kTouchId;
    e.viewPoint = Director::instance().designToView(design);
    Director::instance().queueInput(e);
    step();
}

void Harness::down(Vec2 p) {
    touch(static_cast<int>(InputEvent::Kind::TouchBegan), p);
}
void Harness::move(Vec2 p) {
    touch(static_cast<int>(InputEvent::Kind::TouchMoved), p);
}
void Harness::up(Vec2 p) {
    touch(static_cast<int>(InputEvent::Kind::TouchEnded), p);
}

void Harness::tap(Vec2 p) {
    down(p);
    up(p);
}

// With the default 0.5 seconds at 1/30 there are 15 moves, and with the down and the up 17 steps
// in all.
void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    down(from);
    // At least one move, so a drag of zero seconds still reaches its end before the finger lifts.
    const long moves = std::max(1L, std::lround(seconds / Director::instance().animationInterval()));
    // Counting from 1 skips a useless move to the start and makes the last fraction 1, which is
    // the end point.
    for (long i = 1; i <= moves; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(moves);
        move(from + (to - from) * f);
    }
    up(to);
}

// The first move goes to 6 points beside the centre along x, the next an eighth of a turn on, and
// the finger lifts at the centre. Ten moves take 12 steps; zero moves amount to a tap.
void Harness::rub(Vec2 centre, int moves) {
    down(centre);
    for (int i = 0; i < moves; ++i) {
        // Eight points a turn around the centre.
        const double angle = 2 * std::numbers::pi * (i % 8) / 8.0;
        move(centre + Vec2{std::cos(angle), std::sin(angle)} * kRubRadius);
    }
    up(centre);
}

// Only the release is sent, with no press before it.
void Harness::key(int code) {
    InputEvent e{};
    e.kind = InputEvent::Kind::KeyReleased;
    e.key = code;
    Director::instance().queueInput(e);
    step();
}

// The hook runs while the loop is still going; foreground() mirrors this by restarting the loop
// before its hook.
void Harness::background() {
    if (onBackground_) onBackground_();
    Director::instance().stopAnimation();
}

void Harness::foreground() {
    Director::instance().startAnimation();
    if (onForeground_) onForeground_();
}

void Harness::setBackgroundHooks(std::function<void()> onBackground, std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

// --- inspection ---------------------------------------------------------------------------
std::vector<nlohmann::json> Harness::trace(const std::string& ev) const {
    // An empty kind returns a copy of everything. Below, an event without "ev" reads as "" and so
    // never matches.
    if (ev.empty()) return events_;
    std::vector<nlohmann::json> out;
    for (const auto& e : events_)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

nlohmann::ordered_json Harness::dump() const {
    return dumpRunningScene();
}

// The current frame, drawn, with the screenshot's folder made; nothing
// (and the log line) without a renderer.
std::optional<engine::Image> Harness::frameForScreenshot(const std::string& path) {
    auto& director = Director::instance();
    if (!director.renderer()) {
        engine::log(engine::LogLevel::Error, "harness", "no renderer, so no screenshot " + path);
        return std::nullopt;
    }
    engine::Image frame = director.snapshot();
    std::error_code ec;
    // A bare file name has no parent and needs no folder. The error is not checked here: a missing
    // folder shows up when the file is saved.
    if (auto parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    return frame;
}

bool Harness::screenshot(const std::string& path) {
    auto frame = frameForScreenshot(path);
    if (!frame) return false;
    // Earlier pictures land first, the same file's among them.
    collectUnsavedScreenshots();
    // An empty frame counts as a failure, just like a file that cannot be written.
    if (frame->empty() || !engine::savePng(*frame, path)) {
        engine::log(engine::LogLevel::Error, "harness", "could not save the screenshot " + path);
        return false;
    }
    return true;
}

bool Harness::screenshotInBackground(const std::string& path) {
    auto frame = frameForScreenshot(path);
    if (!frame) return false;
    if (!pngWriter_) pngWriter_ = std::make_unique<engine::PngWriter>();
    // False here means the picture failed at once; a failure during the later writing comes out
    // through collectUnsavedScreenshots().
    if (!pngWriter_->save(std::move(*frame), path)) {
        engine::log(engine::LogLevel::Error, "harness", "could not save the screenshot " + path);
        return false;
    }
    return true;
}

// Waits for the background writer and logs each failure. The paths are kept in
// unsavedScreenshots_, because screenshot() also waits here and must not lose what
// finishScreenshots() has to answer.
void Harness::collectUnsavedScreenshots() {
    if (!pngWriter_) return;
    for (auto& path : pngWriter_->finish()) {
        engine::log(engine::LogLevel::Error, "harness", "could not save the screenshot " + path);
        unsavedScreenshots_.push_back(std::move(path));
    }
}

std::vector<std::string> Harness::finishScreenshots() {
    collectUnsavedScreenshots();
    // The exchange empties the list, so each failure is answered once.
    return std::exchange(unsavedScreenshots_, {});
}

engine::SettingsStore& Harness::settings() {
    return Director::instance().settings();
}

std::string Harness::runningLayerClass() const {
    auto* scene = Director::instance().runningScene();
    return scene ? scene->layerClassName() : "";
}

// Arrival is tested before each step, so a scene already in place costs no time. The default 10
// seconds allow 300 steps at 1/30.
bool Harness::expectScene(const std::string& name, double seconds) {
    auto& director = Director::instance();
    auto arrived = [&] { return director.runningScene() && !director.isSwitching() && runningLayerClass() == name; };
    const long steps = std::lround(seconds / director.animationInterval());
    for (long i = 0; i < steps && !arrived() && !director.hasEnded(); ++i) step();
    // Asked again, because the scene may have arrived with the last step allowed.
    return arrived();
}

// An empty path gives the scene itself. The reason for a miss is discarded, where targetPoint()
// would throw it.
engine::Node* Harness::findNode(const std::string& path) const {
    auto* scene = Director::instance().runningScene();
    std::string why;
    return scene ? findByNamePath(scene, splitPath(path), why) : nullptr;
}

// The director is switched over before the headless renderer is freed, so it never holds a
// dangling pointer in between. The new renderer stays the caller's; with nullptr, screenshots fail
// from here on.
void Harness::useRenderer(engine::Renderer* renderer) {
    Director::instance().setRenderer(renderer);
    headlessRenderer_.reset();
}

engine::Renderer* Harness::renderer() const {
    return Director::instance().renderer();
}

}  // namespace harness
