/*
 * Runs the game for a device host: a first create builds the services and launches the game, and
 * step or tick then moves it on. Input, lifecycle changes and settings from other threads wait in
 * the inbox until takeInbox, at the head of a step or tick, hands them to the director, the
 * application or the settings store. Settings flow back through publishSettings, which leaves a
 * copy that the host's getters read under the inbox's lock. The launched_ and ended_ flags are
 * atomic because those other threads check them too; the tick's clock and the renderer carry no
 * lock and belong to the game thread.
 */
#include "android/native/DeviceSession.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/GameApplication.h"
#include "engine/actions/Action.h"
#include "engine/backends/curl/CurlHttpBackend.h"
#include "engine/backends/settingsfile/XmlSettingsBackend.h"
#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"
#include "engine/events/KeyCodes.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Fonts.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"
#include "engine/services/WebPages.h"

using engine::Director;
using engine::LogLevel;

namespace {
// Android's key codes (android.view.KeyEvent).
constexpr int kAndroidBack = 4;
constexpr int kAndroidDel = 67;
constexpr int kAndroidEscape = 111;

void sessionLog(LogLevel level, const std::string& text) {
    engine::log(level, "device", text);
}

std::string withSlash(const std::string& folder) {
    // An empty folder stays empty; adding the slash would turn it into the root of the file
    // system.
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

bool fitsAScreen(int width, int height) {
    // Both ends count: a side of 1 or 8192 passes, 0 or 8193 does not.
    return width > 0 && height > 0 && width <= DeviceSession::kLargestSide && height <= DeviceSession::kLargestSide;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}
}  // namespace

// Defaulted here and not in the header, because destroying the unique_ptr members needs the
// complete backend types, which the header only declares forward.
DeviceBackends::DeviceBackends() = default;
DeviceBackends::~DeviceBackends() = default;
DeviceBackends::DeviceBackends(DeviceBackends&&) noexcept = default;

DeviceSession::DeviceSession() = default;

DeviceSession::~DeviceSession() {
    // The director holds a bare pointer to the renderer, so it is cleared before renderer_ is
    // freed. A renderer that somebody else has set since is left in place.
    if (Director::instance().renderer() == renderer_.get()) Director::instance().setRenderer(nullptr);
}

int DeviceSession::gameKey(int platformKey) {
    switch (platformKey) {
        case kAndroidBack:
        case kAndroidEscape:
            return engine::kKeyBack;
        case kAndroidDel:
            return engine::kKeyBackspace;
        default:
            return 0;
    }
}

// --- create ----------------------------------------------------------------------------------
bool DeviceSession::assetsReadable(const SurfaceSetup& setup, const DeviceBackends& backends) const {
    // The rest of the session uses the same test: an empty assetFolder means that packagedAssets
    // is the source, both when the services are installed and when they are released.
    if (setup.assetFolder.empty()) {
        if (backends.packagedAssets) return true;
        sessionLog(LogLevel::Error, "no asset folder and no host that reads the packaged assets: nothing to show");
        return false;
    }
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    if (std::filesystem::is_directory(setup.assetFolder, ec)) return true;
    sessionLog(LogLevel::Error, "the asset folder \"" + setup.assetFolder + "\" does not exist");
    return false;
}

bool DeviceSession::create(const SurfaceSetup& setup, DeviceBackends backends) {
    // Checked ahead of the launched_ branch, so a later create with a bad size is refused too and
    // the running game keeps its old surface.
    if (!fitsAScreen(setup.width, setup.height)) {
        sessionLog(LogLevel::Error,
                   "a surface of " + sizeText(setup.width, setup.height) + " pixels cannot show the game");
        return false;
    }
    auto& director = Director::instance();
    // The backends passed to a later create are not installed; they are destroyed with the
    // parameter when this call returns.
    if (launched_) {
        // The settings, assets, services and folders stay those of the first
        // create: the running game holds them.
        setup_.width = setup.width;
        setup_.height = setup.height;
        director.setFrameSize({static_cast<double>(setup_.width), static_cast<double>(setup_.height)});
        return true;
    }
    if (!assetsReadable(setup, backends)) return false;
    setup_ = setup;
    // setup_ has to be filled by now: this line and installServices read their folders from it.
    director.files().setWritablePath(withSlash(setup_.writableFolder));
    installServices(std::move(backends));

    GameApplication* app = GameApplication::instance();
    if (!app) app = GameApplication::install();  // no initialisation hook ran (a static link)
    // The frame is always 8-bit RGBA; depth and stencil mean nothing to a
    // 2D frame drawn in memory, so the format is only reported.
    const engine::SurfaceFormat format = app->surfaceFormat();
    sessionLog(LogLevel::Debug, "surface format r" + std::to_string(format.red) + " g" + std::to_string(format.green) +
                                    " b" + std::to_string(format.blue) + " a" + std::to_string(format.alpha) +
                                    " depth " + std::to_string(format.depth) + " stencil " +
                                    std::to_string(format.stencil));
    director.setFrameSize({static_cast<double>(setup_.width), static_cast<double>(setup_.height)});
    // The size comes from the members, so one chosen with setFrameSize before create is kept. It
    // also gives the director its renderer before the launch code runs.
    setFrameSize(frameWidth_, frameHeight_);
    // A launch that reports success but leaves no running scene counts as failed, since there
    // would be nothing to step or draw.
    const bool launched = app->applicationDidFinishLaunching() && director.runningScene();
    // Drained on both outcomes, so objects autoreleased during a failed launch do not linger.
    // After a failure launched_ stays false, and another create goes through the whole set-up
    // again.
    engine::AutoreleasePool::instance().drain();
    if (!launched) {
        sessionLog(LogLevel::Error, "the game did not launch");
        return false;
    }
    // Published before create returns, so the host can read the game's settings without waiting
    // for a first step.
    publishSettings();
    launched_ = true;
    return true;
}

void DeviceSession::installServices(DeviceBackends backends) {
    auto& director = Director::instance();
    // The audio, settings, http and url services built below share the director's trace.
    auto& trace = director.trace();
    if (setup_.assetFolder.empty())
        director.files().setSource(std::move(backends.packagedAssets));
    else
        director.files().setAssetRoot(setup_.assetFolder);
    engine::Services services;
    services.audio = std::make_unique<engine::AudioPlayer>(std::move(backends.audio), trace);
    services.settings = std::make_unique<engine::SettingsStore>(
        std::make_unique<engine::XmlSettingsBackend>(setup_.settingsFolder), trace);
    engine::TlsTrust trust;
    trust.caBundle = setup_.caBundle;
    // The platform's certificate folder is looked up only when the host gave no bundle.
    if (trust.caBundle.empty()) trust.caFolder = engine::TlsTrust::platformCaFolder();
    services.http = std::make_unique<engine::HttpClient>(std::make_unique<engine::CurlHttpBackend>(trust),
                                                         director.mainQueue(), trace);
    services.urls = std::make_unique<engine::UrlOpener>(std::move(backends.urls), trace);
    services.webPages = std::make_unique<engine::WebPages>(std::move(backends.webPages));
    // Without a host font backend the member keeps whatever a new Services starts with; a null is
    // not moved over it.
    if (backends.fonts) services.fonts = std::move(backends.fonts);
    director.installServices(std::move(services));
}

void DeviceSession::releasePlatform() {
    auto& director = Director::instance();
    // Only the services that wrap a host backend get a replacement; settings and http are not
    // filled in here.
    engine::Services services;
    services.audio = std::make_unique<engine::AudioPlayer>(nullptr, director.trace());
    services.urls = std::make_unique<engine::UrlOpener>(nullptr, director.trace());
    services.webPages = std::make_unique<engine::WebPages>(nullptr);
    services.fonts = std::make_unique<engine::NullFontBackend>();
    director.installServices(std::move(services));
    // The asset source came from the host only when there was no folder; assets read from a folder
    // stay readable.
    if (setup_.assetFolder.empty()) director.files().setSource(nullptr);
}

// --- the frame ---------------------------------------------------------------------------------
bool DeviceSession::setFrameSize(int width, int height) {
    if (!fitsAScreen(width, height)) {
        sessionLog(LogLevel::Warning, "a frame of " + sizeText(width, height) + " pixels cannot be drawn: kept at " +
                                          sizeText(frameWidth_, frameHeight_));
        return false;
    }
    frameWidth_ = width;
    frameHeight_ = height;
    // The order matters: the director gets the new renderer first, and only then does the
    // assignment to renderer_ free the old one. The other way round, the director would briefly
    // point at freed memory.
    auto renderer = std::make_unique<engine::Rasterizer>(width, height);
    Director::instance().setRenderer(renderer.get());
    renderer_ = std::move(renderer);
    return true;
}

bool DeviceSession::copyFrame(std::uint8_t* out, std::size_t capacity) {
    if (!launched_) {
        sessionLog(LogLevel::Warning, "a frame before create: none");
        return false;
    }
    // Four bytes a pixel: the default 960 x 640 frame needs 2,457,600. A larger buffer is accepted
    // and the bytes past the frame are left untouched.
    const std::size_t needed = static_cast<std::size_t>(frameWidth_) * frameHeight_ * 4;
    if (!out || capacity < needed) {
        sessionLog(LogLevel::Warning, "the frame needs " + std::to_string(needed) + " bytes, the buffer has " +
                                          std::to_string(out ? capacity : 0));
        return false;
    }
    // Drawn on demand: what a frame shows never depends on whether the frames
    // before it were drawn, so a host that skips some loses nothing.
    const engine::Image frame = Director::instance().snapshot();
    // The copy below reads exactly needed bytes, so the image must match in size as well as in
    // both sides.
    if (frame.width != frameWidth_ || frame.height != frameHeight_ || frame.rgba.size() != needed) {
        sessionLog(LogLevel::Error, "no frame of " + sizeText(frameWidth_, frameHeight_) + " pixels was drawn");
        return false;
    }
    std::memcpy(out, frame.rgba.data(), needed);
    return true;
}

// --- steps -------------------------------------------------------------------------------------
void DeviceSession::takeInbox() {
    auto& director = Director::instance();
    // The whole batch is taken in one go, so the lock is not held while the game's code runs; a
    // message posted meanwhile waits for the next step or tick. Touches and keys are only queued
    // with the director, while lifecycle calls and settings act right here, in posting order.
    for (HostMessage& message : inbox_.takeAll()) {
        if (auto* touch = std::get_if<HostTouch>(&message)) {
            engine::InputEvent e{};
            e.kind = touch->kind;
            e.touchId = touch->id;
            e.viewPoint = {touch->x, touch->y};
            director.queueInput(e);
        } else if (auto* key = std::get_if<HostKey>(&message)) {
            engine::InputEvent e{};
            e.kind = engine::InputEvent::Kind::KeyReleased;
            e.key = key->gameKey;
            director.queueInput(e);
        } else if (auto* stage = std::get_if<HostLifecycle>(&message)) {
            if (*stage == HostLifecycle::Background) {
                GameApplication::instance()->applicationDidEnterBackground();
            } else {
                GameApplication::instance()->applicationWillEnterForeground();
                paced_ = false;  // the time away is not played
            }
        } else if (auto* setting = std::get_if<HostSetting>(&message)) {
            auto& store = director.settings();
            if (auto* b = std::get_if<bool>(&setting->value))
                store.setBool(setting->key, *b);
            else if (auto* i = std::get_if<int>(&setting->value))
                store.setInt(setting->key, *i);
            else
                store.setString(setting->key, std::get<std::string>(setting->value));
        }
    }
    // Settings just taken have left the queue, so readers now depend on the published copy. Doing
    // it here covers a tick that goes on to run no step.
    publishSettings();
}

void DeviceSession::publishSettings() {
    const engine::SettingsMap& values = Director::instance().settings().values();
    // lastPublished_ is the game thread's own copy, so unchanged settings cost a comparison and
    // neither the lock nor another copy.
    if (values == lastPublished_) return;
    lastPublished_ = values;
    inbox_.publish(values);
}

bool DeviceSession::runStep() {
    auto& director = Director::instance();
    director.step();
    if (director.hasEnded()) {
        // Set before the handler runs, so calls from the handler or from other threads already
        // find the session ended. The handler may not come back: the bridge's one exits the
        // process.
        ended_ = true;
        if (endHandler_) endHandler_();
        return false;
    }
    publishSettings();
    return true;
}

bool DeviceSession::step() {
    if (!running()) return false;
    takeInbox();
    auto& director = Director::instance();
    // A director step need not advance the frame counter, so the counter decides whether there is
    // something new to show.
    const long before = director.frame();
    return runStep() && director.frame() != before;
}

bool DeviceSession::tick(std::int64_t nanoTime) {
    if (!running()) return false;
    // Comes before paced_ is read, because a return to the foreground in the inbox clears it.
    takeInbox();
    auto& director = Director::instance();
    // Clearing paced_ means the idle time is never owed: the first tick after animation starts
    // again runs one step.
    if (!director.isAnimating()) {
        paced_ = false;
        return false;
    }
    const double interval = director.animationInterval();
    int steps = 1;
    if (paced_) {
        // A clock reading earlier than the last one adds nothing, so owed_ cannot shrink here.
        owed_ += std::max<std::int64_t>(0, nanoTime - lastTick_) / 1e9;
        // With an interval of 0.02 s and nothing owed, 0.05 s gives 2 steps and leaves 0.01 s owed
        // for the next tick. The tolerance lets a sum that rounding left just short of a step
        // still count, and the max below keeps the remainder from going negative.
        const double due = std::floor((owed_ + engine::kTimeTolerance) / interval);
        owed_ = std::max(0.0, owed_ - due * interval);
        // The full due has already been taken off owed_, so the excess is dropped and not caught
        // up later: 0.21 s at 0.02 s makes 10 due, 4 run and 0.01 s stays owed. When due is 0 the
        // loop runs no step and the tick returns false.
        steps = static_cast<int>(std::min<double>(due, kMostStepsPerTick));
    } else {
        owed_ = 0;
    }
    paced_ = true;
    lastTick_ = nanoTime;
    const long before = director.frame();
    // Once the game ends in a step, the remaining ones are abandoned and the tick reports false
    // even if earlier steps ran.
    for (int i = 0; i < steps; ++i)
        if (!runStep()) return false;
    return director.frame() != before;
}

// --- from any thread ---------------------------------------------------------------------------
bool DeviceSession::accepting(const char* what) const {
    if (!launched_) {
        sessionLog(LogLevel::Warning, std::string(what) + " before create: ignored");
        return false;
    }
    // After the end, input is dropped without a log line.
    return !ended_;
}

void DeviceSession::touch(engine::InputEvent::Kind kind, int id, double x, double y) {
    if (!accepting("a touch")) return;
    // Infinity and NaN are stopped here, before they can reach the game's coordinate arithmetic.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        sessionLog(LogLevel::Warning, "a touch at no real point: ignored");
        return;
    }
    inbox_.post(HostTouch{kind, id, x, y});
}

void DeviceSession::keyReleased(int platformKey) {
    if (!accepting("a key")) return;
    // A 0 from gameKey means the game has no such key, so it is dropped silently; Android's 4 and
    // 111 both arrive as kKeyBack.
    if (const int code = gameKey(platformKey)) inbox_.post(HostKey{code});
}

void DeviceSession::pause() {
    if (accepting("pause")) inbox_.post(HostLifecycle::Background);
}

void DeviceSession::resume() {
    if (accepting("resume")) inbox_.post(HostLifecycle::Foreground);
}

void DeviceSession::setSetting(const std::string& key, engine::SettingValue value) {
    // Keys and text from the host are outside text, cleaned where they enter.
    const std::string cleanKey = engine::cleanOutsideText(key, "device", "a settings key from the host");
    // There is no accepting() check in this method: a setting given before create waits in the
    // inbox, where the getters already find it, and reaches the store with the first step.
    if (cleanKey.empty()) {
        sessionLog(LogLevel::Warning, "a setting without a key: ignored");
        return;
    }
    if (auto* text = std::get_if<std::string>(&value))
        value = engine::cleanOutsideText(*text, "device", "the value of \"" + cleanKey + "\"");
    inbox_.post(HostSetting{cleanKey, std::move(value)});
}

// T must be one of the types a SettingValue can hold, and no conversion is made: an int 1 read
// with getBool logs a warning and gives the fallback. An absent key gives the fallback without a
// log line.
template <class T>
T DeviceSession::settingOr(const std::string& key, const T& fallback) const {
    auto value = inbox_.current(key);
    if (!value) return fallback;
    if (auto* held = std::get_if<T>(&*value)) return *held;
    sessionLog(LogLevel::Warning, "key \"" + key + "\" holds another type; the host gets its default");
    return fallback;
}

bool DeviceSession::getBool(const std::string& key, bool fallback) const {
    return settingOr(key, fallback);
}

int DeviceSession::getInt(const std::string& key, int fallback) const {
    return settingOr(key, fallback);
}

std::string DeviceSession::getString(const std::string& key, const std::string& fallback) const {
    return settingOr(key, fallback);
}
