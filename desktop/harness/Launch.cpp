#include "desktop/harness/Launch.h"

#include "app/GameApplication.h"
#include "app/GameConfig.h"
#include "desktop/demo/DemoScene.h"
#include "desktop/harness/GameConfig.h"
#include "desktop/harness/Harness.h"

namespace harness {

void launchGame() {
    const GameConfig& host = gameConfig();
    ::GameConfig game = ::GameConfig::fromBuild();
    if (host.promoBannerUrl) game.promoBannerUrl = *host.promoBannerUrl;
    if (host.promoMoreAppsUrl) game.promoMoreAppsUrl = *host.promoMoreAppsUrl;
    if (host.privacyUrl) game.privacyUrl = *host.privacyUrl;
    ::GameConfig::current() = game;
    GameApplication::install()->applicationDidFinishLaunching();
}

void launchDemo() {
    demo::runDemo();
}

void connectLifecycle(Harness& harness) {
    harness.setBackgroundHooks(
        [] {
            if (auto* app = GameApplication::instance()) app->applicationDidEnterBackground();
        },
        [] {
            if (auto* app = GameApplication::instance()) app->applicationWillEnterForeground();
        });
}

}  // namespace harness
