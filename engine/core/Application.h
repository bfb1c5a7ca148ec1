#pragma once
// The application object a host drives. The host (the Android activity's
// glue, the desktop program, the test harness) calls these hooks; the game's
// own code never does.
namespace engine {

// What the rendering surface should offer, asked before it is created.
struct SurfaceFormat {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisampling = 0;
};

class Application {
public:
    virtual ~Application();
    // Before the rendering surface exists.
    virtual SurfaceFormat surfaceFormat() const { return {}; }
    // Once the surface exists; false means the launch failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
