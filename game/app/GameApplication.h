#pragma once
// The game's application object: the engine's hooks at launch, background
// and foreground. Exactly one lives in the process, in the owner slot below;
// the native initialisation hook and the desktop host both go through it.
#include "engine/core/Application.h"

class GameApplication : public engine::Application {
public:
    // Puts a fresh instance into the owner slot, destroying the one it held.
    static GameApplication* install();
    // The instance in the slot, or nullptr before install().
    static GameApplication* instance();

    engine::SurfaceFormat surfaceFormat() const override;
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops: music, effects and the store are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
