#pragma once
// The game as a device host drives it: one surface of a given size, one
// fixed step at a time, the frame as RGBA pixels, touches and keys in the
// surface's pixels and the platform's key codes, the trip to the background
// and back, and one report when the game has ended. Knows no JNI: the
// bridge in GameLibraryJni.cpp turns the host activity's calls into these.
//
// Every call comes from the one thread that runs the game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Director.h"

namespace engine {
class Renderer;
}

struct SurfaceSetup {
    int width = 0, height = 0;   // surface pixels
    std::string assetFolder;     // the packaged assets, as files
    std::string writableFolder;  // downloads, the dress-up photo
    std::string settingsFolder;  // the settings file, shared with the host
};

class DeviceSession {
public:
    DeviceSession();
    ~DeviceSession();

    // The first call sets up the services, asks the game for its surface
    // format and runs its launch. A later one (a new activity in the same
    // process) only takes the new surface: the game goes on where it was.
    // False, with a log line, for a surface of no size or a failed launch.
    bool create(const SurfaceSetup& setup);
    // One fixed step. True when it ran, so a new frame is ready; false before
    // create, in the background, and once the game has ended.
    bool step();
    // The current frame, width * height RGBA pixels with rows top to bottom,
    // into out; false (and a log line) when it does not fit or there is none.
    bool copyFrame(std::uint8_t* out, std::size_t capacity);
    int width() const { return setup_.width; }
    int height() const { return setup_.height; }

    // A finger, in surface pixels with the origin top left.
    void touch(engine::InputEvent::Kind kind, int id, double x, double y);
    // A key let go, in the platform's key codes; keys the game has no use
    // for are not passed on.
    void keyReleased(int platformKey);
    void pause();
    void resume();

    // Runs once, after the step in which the game ended: its settings are on
    // disk by then.
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    bool hasEnded() const;

    // The game's key code for an Android key code, or 0 when the game has
    // none (back and escape are the back key, delete is backspace).
    static int gameKey(int platformKey);

private:
    bool ready(const char* what) const;
    void installServices();
    void useSurface();

    SurfaceSetup setup_;
    bool launched_ = false;
    bool endReported_ = false;
    std::unique_ptr<engine::Renderer> renderer_;
    std::function<void()> endHandler_;
};
