/*
 * Connects the harness to the game's application object, for launch and for background changes.
 */
#include "desktop/harness/Launch.h"

#include "app/GameApplication.h"
#include "desktop/harness/Harness.h"

namespace harness {

void launchGame() {
    GameApplication* app = GameApplication::instance();
    if (!app) app = GameApplication::install();
    app->applicationDidFinishLaunching();
}

void connectLifecycle(Harness& harness) {
    // Each hook looks the application up when it fires, so without an instance it does nothing.
    harness.setBackgroundHooks(
        [] {
            if (auto* app = GameApplication::instance()) app->applicationDidEnterBackground();
        },
        [] {
            if (auto* app = GameApplication::instance()) app->applicationWillEnterForeground();
        });
}

}  // namespace harness
