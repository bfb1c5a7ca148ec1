/*
 * Control runs straight through: createScene wraps the layer, init resets stored state and calls
 * showLoading, which builds the layout and hands over to makeLoad, whose timed sequence ends by
 * running the next scene. Scene touch stays disabled from showLoading until that last step.
 */
#include "screens/Splash.h"

#include "base/Keys.h"
#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/services/Settings.h"
#include "screens/MainMenu.h"

using namespace engine;

namespace {
const char* const kLayout = "loadingSc.csb";
const char* const kLoadingAnimation = "loadingAni";
constexpr int kLayoutZ = 20;
constexpr double kLoadingSeconds = 2.0;
constexpr double kExtraSeconds = 0.1;
}  // namespace

Scene* Splash::createScene() {
    Scene* scene = Scene::create();
    // If no layer could be made, the caller still gets a scene, only an empty one.
    if (Splash* layer = Splash::create()) scene->addChild(layer);
    return scene;
}

Splash* Splash::create() {
    return makeAutoreleased<Splash>();
}

bool Splash::init() {
    if (!Layer::init()) return false;
    auto& director = Director::instance();
    director.textures().purge();

    auto& store = director.settings();
    // The reset value is the text "NULL", not an empty string, so an emptiness check does not
    // detect it.
    for (const char* key : {keys::kRulesMetaResponse, keys::kRulesExitMetaResponse, keys::kExitImagePath,
                            keys::kAdImagePath, keys::kNewImagePath})
        store.setString(key, "NULL");
    store.setBool(keys::kLoadingImages, true);
    store.setBool(keys::kDownloadAdImageComplete, false);
    store.setBool(keys::kDownloadExitImageComplete, false);
    store.setBool(keys::kDownloadThumbImageComplete, false);
    store.setBool(keys::kStatus, false);

    showLoading();
    return true;
}

void Splash::showLoading() {
    disableSceneTouch();
    root_ = loadLayout(kLayout);
    timeline_ = loadTimeline(kLayout);
    root_->runAction(timeline_);
    addChild(root_, kLayoutZ);
    makeLoad();
}

void Splash::makeLoad() {
    // The timeline lives on the root as long as the layer does.
    Timeline* timeline = timeline_;
    // The waits alone set the pace, 2.0 + 0.1 s, whatever the animation's length.
    runAction(seq({
        call([timeline] { timeline->play(kLoadingAnimation, false); }),
        wait(kLoadingSeconds),
        wait(kExtraSeconds),
        call([this] {
            enableSceneTouch();
            // Must precede createScene: afterwards it would also remove listeners the menu
            // registers while being built.
            Director::instance().dispatcher().removeAllListeners();
            runScene(MainMenu::createScene());
        }),
    }));
}
