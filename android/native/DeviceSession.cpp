#include "android/native/DeviceSession.h"

#include <cmath>
#include <cstring>

#include "android/native/FrameSource.h"
#include "app/GameApplication.h"
#include "engine/backends/curl/CurlHttpBackend.h"
#include "engine/backends/desktop/XmlSettingsBackend.h"
#include "engine/core/Log.h"
#include "engine/events/KeyCodes.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"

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
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
}  // namespace

DeviceSession::DeviceSession() = default;

DeviceSession::~DeviceSession() {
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

bool DeviceSession::hasEnded() const {
    return launched_ && Director::instance().hasEnded();
}

bool DeviceSession::ready(const char* what) const {
    if (!launched_) {
        sessionLog(LogLevel::Warning, std::string(what) + " before create: ignored");
        return false;
    }
    return !Director::instance().hasEnded();
}

bool DeviceSession::create(const SurfaceSetup& setup) {
    // Larger than any screen; a frame beyond it could not even be allocated.
    constexpr int kLargestSide = 8192;
    if (setup.width <= 0 || setup.height <= 0 || setup.width > kLargestSide || setup.height > kLargestSide) {
        sessionLog(LogLevel::Error, "a surface of " + std::to_string(setup.width) + " x " +
                                        std::to_string(setup.height) + " pixels cannot show the game");
        return false;
    }
    if (launched_) {
        // The settings, assets and folders stay those of the first create:
        // the running game holds them.
        setup_.width = setup.width;
        setup_.height = setup.height;
        useSurface();
        return true;
    }
    setup_ = setup;
    auto& director = Director::instance();
    director.files().setAssetRoot(setup_.assetFolder);
    director.files().setWritablePath(withSlash(setup_.writableFolder));
    installServices();

    GameApplication* app = GameApplication::instance();
    if (!app) app = GameApplication::install();  // no initialisation hook ran (a static link)
    // The frame is always 8-bit RGBA; depth and stencil mean nothing to a
    // 2D frame drawn in memory, so the format is only reported.
    const engine::SurfaceFormat format = app->surfaceFormat();
    sessionLog(LogLevel::Debug, "surface format r" + std::to_string(format.red) + " g" + std::to_string(format.green) +
                                    " b" + std::to_string(format.blue) + " a" + std::to_string(format.alpha) +
                                    " depth " + std::to_string(format.depth) + " stencil " +
                                    std::to_string(format.stencil));
    useSurface();
    launched_ = app->applicationDidFinishLaunching() && director.runningScene();
    engine::AutoreleasePool::instance().drain();
    if (!launched_) sessionLog(LogLevel::Error, "the game did not launch");
    return launched_;
}

void DeviceSession::installServices() {
    auto& director = Director::instance();
    auto& trace = director.trace();
    engine::Services services;
    services.audio = std::make_unique<engine::AudioPlayer>(std::make_unique<engine::SilentAudioBackend>(), trace);
    services.settings = std::make_unique<engine::SettingsStore>(
        std::make_unique<engine::XmlSettingsBackend>(setup_.settingsFolder), trace);
    services.http =
        std::make_unique<engine::HttpClient>(std::make_unique<engine::CurlHttpBackend>(), director.mainQueue(), trace);
    // The host bridge was set when the library was loaded; addresses open
    // nowhere yet (a host call would open them on a device).
    services.urls = std::make_unique<engine::UrlOpener>(std::make_unique<engine::NullUrlOpenerBackend>(), trace);
    director.installServices(std::move(services));
}

void DeviceSession::useSurface() {
    auto& director = Director::instance();
    auto renderer = std::make_unique<engine::Rasterizer>(setup_.width, setup_.height);
    director.setRenderer(renderer.get());
    renderer_ = std::move(renderer);
    director.setFrameSize({static_cast<double>(setup_.width), static_cast<double>(setup_.height)});
}

bool DeviceSession::step() {
    if (!launched_ || endReported_) return false;
    auto& director = Director::instance();
    const long before = director.frame();
    director.step();
    if (director.hasEnded()) {
        endReported_ = true;
        if (endHandler_) endHandler_();
        return false;
    }
    return director.frame() != before;
}

bool DeviceSession::copyFrame(std::uint8_t* out, std::size_t capacity) {
    if (!launched_) {
        sessionLog(LogLevel::Warning, "a frame before create: none");
        return false;
    }
    const std::size_t needed = static_cast<std::size_t>(setup_.width) * setup_.height * 4;
    if (!out || capacity < needed) {
        sessionLog(LogLevel::Warning, "the frame needs " + std::to_string(needed) + " bytes, the buffer has " +
                                          std::to_string(out ? capacity : 0));
        return false;
    }
    const engine::Image frame = currentFrame();
    if (frame.width != setup_.width || frame.height != setup_.height || frame.rgba.size() != needed) {
        sessionLog(LogLevel::Error, "no frame of the surface's size was drawn");
        return false;
    }
    std::memcpy(out, frame.rgba.data(), needed);
    return true;
}

void DeviceSession::touch(engine::InputEvent::Kind kind, int id, double x, double y) {
    if (!ready("a touch")) return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        sessionLog(LogLevel::Warning, "a touch at no real point: ignored");
        return;
    }
    engine::InputEvent e{};
    e.kind = kind;
    e.touchId = id;
    e.viewPoint = {x, y};
    Director::instance().queueInput(e);
}

void DeviceSession::keyReleased(int platformKey) {
    if (!ready("a key")) return;
    const int code = gameKey(platformKey);
    if (!code) return;
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::KeyReleased;
    e.key = code;
    Director::instance().queueInput(e);
}

void DeviceSession::pause() {
    if (!ready("pause")) return;
    GameApplication::instance()->applicationDidEnterBackground();
}

void DeviceSession::resume() {
    if (!ready("resume")) return;
    GameApplication::instance()->applicationWillEnterForeground();
}
