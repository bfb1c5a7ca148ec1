#pragma once
// The game's application object: the engine's hooks at launch, background
// and foreground, and the session of the run. The director holds it, so it
// goes with Director::reset(); the native initialisation hook, the device
// library and the harness install it.
#include "base/GameConfig.h"
#include "base/GameSession.h"
#include "engine/core/Application.h"

class GameApplication : public engine::Application, public SessionOwner {
public:
    explicit GameApplication(GameConfig config);
    // Hands the director a fresh instance, destroying the one it held.
    static GameApplication* install(GameConfig config = GameConfig::fromBuild());
    // The director's instance, or nullptr before install().
    static GameApplication* instance();

    GameSession& session() override { return session_; }

    engine::SurfaceFormat surfaceFormat() const override;
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops: music, effects and the store are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    GameSession session_;
};
