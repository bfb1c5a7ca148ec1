#pragma once
// The game as a device host drives it: one surface of a given size, steps
// paced to the host's clock, the frame as RGBA pixels at its own size (the
// design size unless asked otherwise), touches and keys in the surface's
// pixels and the platform's key codes, the trip to the background and back,
// a live view of the settings store, and one report when the game has
// ended. Knows no JNI: the bridge in GameLibraryJni.cpp turns the host
// activity's calls into these and hands in the platform's services.
//
// Threads: create, step, tick, the frame calls and the end report belong to
// the game thread. Touches, keys, pause/resume and the settings calls may
// come from any thread; they go through one locked inbox, in order, and take
// effect at the start of the game thread's next step or tick.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "android/native/DeviceInbox.h"
#include "engine/core/Director.h"

namespace engine {
class Renderer;
class AudioBackend;
class UrlOpenerBackend;
class WebPageBackend;
class AssetSource;
class FontBackend;
}  // namespace engine

struct SurfaceSetup {
    int width = 0, height = 0;   // surface pixels
    std::string assetFolder;     // the packaged assets as files; "" reads them from the host
    std::string writableFolder;  // downloads, the dress-up photo
    std::string settingsFolder;  // the settings file, shared with the host
    std::string caBundle;        // certificates for https, "" for the platform's own
};

// The platform's services as the host offers them; a missing one is silent.
struct DeviceBackends {
    std::unique_ptr<engine::AudioBackend> audio;
    std::unique_ptr<engine::UrlOpenerBackend> urls;
    std::unique_ptr<engine::WebPageBackend> webPages;
    std::unique_ptr<engine::FontBackend> fonts;
    // The packaged assets when no folder is given.
    std::unique_ptr<engine::AssetSource> packagedAssets;
    DeviceBackends();
    ~DeviceBackends();
    DeviceBackends(DeviceBackends&&) noexcept;
};

class DeviceSession {
public:
    DeviceSession();
    ~DeviceSession();

    // The largest surface or frame side: larger than any screen.
    static constexpr int kLargestSide = 8192;
    // A tick runs at most this many steps; real time beyond them is dropped.
    static constexpr int kMostStepsPerTick = 4;

    // The first call sets up the services, asks the game for its surface
    // format and runs its launch. A later one (a new activity in the same
    // process) only takes the new surface size: the game goes on where it
    // was. False, with a log line and nothing changed, for a surface of no
    // size or larger than any screen, no assets to read, or a failed launch.
    bool create(const SurfaceSetup& setup, DeviceBackends backends);
    // One fixed step. True when it ran, so a new frame is ready; false before
    // create, in the background, and once the game has ended.
    bool step();
    // As many fixed steps as the time since the last tick asks (nanoseconds
    // of a monotonic clock): the first tick, and the first after the
    // foreground, runs one; at most kMostStepsPerTick. True when one ran.
    bool tick(std::int64_t nanoTime);
    // The fixed steps run since the launch.
    long stepCount() const { return engine::Director::instance().frame(); }

    // The frame copyFrame hands over: 960 x 640 (the design size) unless
    // setFrameSize asked for another. Touches stay in surface pixels.
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    // False, with a log line, for a size of nothing or beyond any screen.
    bool setFrameSize(int width, int height);
    // The current frame, width * height RGBA pixels with rows top to bottom,
    // into out; false (and a log line) when it does not fit or there is none.
    bool copyFrame(std::uint8_t* out, std::size_t capacity);
    int surfaceWidth() const { return setup_.width; }
    int surfaceHeight() const { return setup_.height; }

    // --- any thread ----------------------------------------------------------------
    // A finger, in surface pixels with the origin top left.
    void touch(engine::InputEvent::Kind kind, int id, double x, double y);
    // A key let go, in the platform's key codes; keys the game has no use
    // for are not passed on.
    void keyReleased(int platformKey);
    void pause();
    void resume();
    // The host writes a key; the store takes it at the start of the next step.
    void setSetting(const std::string& key, engine::SettingValue value);
    // The key's value now (a set not yet taken counts), or the fallback when
    // the key is absent or holds another type.
    bool getBool(const std::string& key, bool fallback) const;
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;

    // Runs once, after the step in which the game ended: its settings are on
    // disk by then.
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    bool hasEnded() const { return ended_; }
    // The platform's services go back to their silent twins (the host's VM
    // is going away); the game keeps its state.
    void releasePlatform();

    // The game's key code for an Android key code, or 0 when the game has
    // none (back and escape are the back key, delete is backspace).
    static int gameKey(int platformKey);

private:
    bool accepting(const char* what) const;
    bool running() const { return launched_ && !ended_; }
    bool assetsReadable(const SurfaceSetup& setup, const DeviceBackends& backends) const;
    void installServices(DeviceBackends backends);
    void takeInbox();
    void publishSettings();
    // One director step; false when the game ended in it.
    bool runStep();
    template <class T>
    T settingOr(const std::string& key, const T& fallback) const;

    SurfaceSetup setup_;
    std::atomic<bool> launched_{false};
    std::atomic<bool> ended_{false};
    int frameWidth_ = 960, frameHeight_ = 640;
    std::unique_ptr<engine::Renderer> renderer_;
    std::function<void()> endHandler_;
    DeviceInbox inbox_;
    engine::SettingsMap lastPublished_;
    // The tick's clock.
    bool paced_ = false;
    std::int64_t lastTick_ = 0;
    double owed_ = 0;  // seconds of real time not yet stepped
};
