#include "app/GameApplication.h"

#include <memory>

#include "activities/ActivityScreens.h"
#include "app/AssetPaths.h"
#include "base/Keys.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"
#include "promotion/Promotion.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/Splash.h"
#include "screens/exitMenu.h"

using engine::Director;

namespace {
constexpr double kFrameInterval = 1.0 / 30;
constexpr engine::Size kDesignSize{960, 640};
const char* const kViewName = "thisGame";
}  // namespace

GameApplication::GameApplication(GameConfig config) : session_(std::move(config)) {
    // The activities open these screens; they lie above the activities.
    auto& screens = session_.part<ActivityScreens>();
    screens.exitDialog = [](engine::Layer* over) -> engine::Node* {
        exitMenu* dialog = exitMenu::createExitMenu(nullptr, over);
        if (!dialog) return nullptr;
        dialog->setGlobalZ(10);
        over->addChild(dialog, 30);
        return dialog;
    };
    screens.levelComplete = [](engine::Layer* over, int number) -> engine::Node* {
        LevelUp* popup = LevelUp::createLevelUp(nullptr, over, number);
        if (!popup) return nullptr;
        over->addChild(popup, 32);
        popup->showLevel();
        return popup;
    };
    screens.mainMenu = [] { return MainMenu::createScene(); };
}

GameApplication* GameApplication::install(GameConfig config) {
    auto app = std::make_unique<GameApplication>(std::move(config));
    GameApplication* installed = app.get();
    Director::instance().setApplication(std::move(app));
    return installed;
}

GameApplication* GameApplication::instance() {
    return dynamic_cast<GameApplication*>(Director::instance().application());
}

engine::SurfaceFormat GameApplication::surfaceFormat() const {
    engine::SurfaceFormat format;
    format.red = format.green = format.blue = format.alpha = 8;
    format.depth = 24;
    format.stencil = 8;
    format.multisampling = 0;
    return format;
}

bool GameApplication::applicationDidFinishLaunching() {
    auto& director = Director::instance();
    if (!director.hasView()) director.createView(kViewName);
    director.setShowStats(false);
    director.setAnimationInterval(kFrameInterval);
    // The engine's only policy: the design area is stretched over the whole
    // screen with independent x and y scale (no letterbox, no cropping).
    director.setDesignSize(kDesignSize);
    addGameSearchPaths(director.files());

    // Built before the transient keys are cleared and the promotion requests
    // go out, so its own writes come first; shown only at the end.
    engine::Scene* splash = Splash::createScene();

    auto& store = director.settings();
    store.setBool(keys::kDownloadBigBanner, false);
    store.setBool(keys::kDownloadMoreApps, false);
    store.setBool(keys::kMenuBuiltOnce, false);
    store.setBool(keys::kExitVisible, false);

    session_.part<Promotion>().callforMoreApps();
    session_.part<Promotion>().callForLinks();

    director.runWithScene(splash);
    return true;
}

// Nothing may sound from an app the child has left: the music and every
// effect hold in the background and go on where they were in the foreground.
void GameApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    Director::instance().audio().pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    Director::instance().audio().resumeAll();
}
