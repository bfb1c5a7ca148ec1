#include "screens/exitMenu.h"

#include "app/Keys.h"
#include "app/SceneTouchGate.h"
#include "engine/actions/Action.h"
#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/KeyCodes.h"
#include "engine/layout/Layout.h"
#include "engine/scene/Menu.h"
#include "engine/services/Settings.h"
#include "promotion/Root.h"
#include "screens/GrownUpGate.h"

using namespace engine;

namespace {
const char* const kBackdropLayout = "Armatures/black.csb";
const char* const kPanelLayout = "exitMenu.csb";
const char* const kOpenAnimation = "exitIn";
const char* const kCloseAnimation = "exitOut";
constexpr int kKeyPriority = 3;
constexpr double kPartsGlobalZ = 2;
constexpr double kUnlockSeconds = 1.0;
constexpr double kGateReopenSeconds = 1.5;
constexpr double kExitVisibleSeconds = 0.1;
// The delayed steps of a close, cancelled when the dialog opens again before
// they ran: they would open the gate and report the dialog closed while it is open.
constexpr int kAfterCloseTag = 0x45584954;
const Vec2 kCentre{480, 320};

SettingsStore& store() {
    return Director::instance().settings();
}
}  // namespace

exitMenu* exitMenu::createExitMenu(Menu* menu, Layer* layer) {
    return create(menu, layer);
}

exitMenu* exitMenu::create(Menu* menu, Layer* layer) {
    return makeAutoreleased<exitMenu>(menu, layer);
}

exitMenu::~exitMenu() {
    // Not tied to the node tree, so it must not outlive the dialog.
    if (keyListener_) Director::instance().dispatcher().removeListener(keyListener_.get());
}

bool exitMenu::init(Menu* menu, Layer* layer) {
    if (!Layer::init()) return false;
    // Above every screen and popup (the level-complete popup included), in
    // the picture and for touches, whatever z-orders the owner gives it.
    setOverlay(true);
    menu_ = menu;
    owner_ = layer;
    store_ = &store();
    logDebug("EM 1");

    onMain_ = store().getBool(keys::kIsOnMain, false);
    const bool onLoading = store().getBool(keys::kIsOnLoading, false);
    const bool exitImageReady = store().getBool(keys::kDownloadExitImageComplete, false);
    logDebug("EM 2 isOnMain " + std::to_string(onMain_) + " isOnLoading " + std::to_string(onLoading) + " meta " +
             store().getString(keys::kRulesExitMetaResponse));

    auto* touch = TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onBegan = [this](Touch& t) { return onTouchBegan(t); };
    Director::instance().dispatcher().addListener(touch, this);
    logDebug("EM 3");

    shown_ = false;
    locked_ = true;
    runAction(seq({wait(kUnlockSeconds), call([this] { locked_ = false; })}));

    if (!exitImageReady) loadDefault();
    logDebug("EM 4");
    return true;
}

void exitMenu::loadDefault() {
    if (!onMain_) SceneTouchGate::open();
    locked_ = false;
    shown_ = false;

    keyListener_ = KeyListener::create();
    keyListener_->onReleased = [this](int code) { onKeyReleased(code); };
    Director::instance().dispatcher().addListener(keyListener_.get(), kKeyPriority);
    logDebug("EM 5");

    backdrop_ = loadLayout(kBackdropLayout);
    backdrop_->setName("exitBackdrop");
    backdrop_->setPosition(kCentre);
    backdrop_->setAnchor({0.5, 0.5});
    backdrop_->setGlobalZ(kPartsGlobalZ);
    addChild(backdrop_, 0);
    backdrop_->setVisible(false);

    panel_ = loadLayout(kPanelLayout);
    panel_->setName("exitPanel");
    panel_->setPosition(kCentre);
    panel_->setAnchor({0.5, 0.5});
    panel_->setGlobalZ(kPartsGlobalZ);
    addChild(panel_, 0);
    panelTimeline_ = loadTimeline(kPanelLayout);
    panel_->runAction(panelTimeline_);
    panelTimeline_->gotoFrameAndPause(0);  // the closed pose: yes and no out of reach
    logDebug("EM 6");

    text_ = panel_->requireChild("text");
    yes_ = text_->requireChild("yes");
    no_ = text_->requireChild("no");

    Root* root = Root::getInstance();
    if (root->isChartboostAdsReady()) root->showChartboostAds();
    logDebug("EM 7");
}

void exitMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
}

// The screen goes with the dialog open, or its close still under way (a
// next button under it, a back key in the moment before home acts): no
// dialog is shown any more, and the gate is not held for it.
void exitMenu::onExit() {
    if (shown_) writeExitVisible(false);
    shown_ = false;
    SceneTouchGate::modalGone(this);
    Layer::onExit();
}

void exitMenu::exitEventHandler(Ref*) {}

void exitMenu::onKeyReleased(int code) {
    if (code != kKeyBack && code != kKeyBackspace) return;
    if (!panel_) return;  // no layout was built: nothing to show
    // A grown-up's gate over the screen is in front of a closed dialog: the
    // back key closes the gate (it heard the key first) and opens nothing.
    if (!shown_ && GrownUpGate::isUpOn(owner_)) return;
    if (!shown_)
        open();
    else
        close();
}

void exitMenu::open() {
    stopActionsByTag(kAfterCloseTag);
    shown_ = true;
    SceneTouchGate::modalShown(this);
    panelTimeline_->play(kOpenAnimation, false);
    backdrop_->setVisible(true);
    writeExitVisible(true);
    if (menu_) menu_->setEnabled(false);
}

void exitMenu::close() {
    shown_ = false;
    openSceneGateLater();
    panelTimeline_->play(kCloseAnimation, false);
    backdrop_->setVisible(false);
    writeExitVisible(false);
    runAfterClose(seq({wait(kExitVisibleSeconds), call([this] { writeExitVisible(false); })}));
    if (menu_) menu_->setEnabled(true);
}

void exitMenu::closeByNo() {
    shown_ = false;
    openSceneGateLater();
    panelTimeline_->play(kCloseAnimation, false);
    backdrop_->setVisible(false);
    runAfterClose(seq({wait(kExitVisibleSeconds), call([this] { writeExitVisible(false); })}));
    if (menu_) menu_->setEnabled(true);
}

void exitMenu::runAfterClose(Action* steps) {
    steps->setTag(kAfterCloseTag);
    runAction(steps);
}

// Once "exitOut" has played, the dialog lets the gate go and opens it (which
// waits for another modal still shown).
void exitMenu::openSceneGateLater() {
    runAfterClose(seq({wait(kGateReopenSeconds), call([this] {
                           SceneTouchGate::open();
                           SceneTouchGate::modalGone(this);
                       })}));
}

// Through the store of the game that built the dialog: it may go while the
// engine is torn down.
void exitMenu::writeExitVisible(bool visible) {
    store_->setBool(keys::kExitVisible, visible);
}

// A touch on "yes" or "no" is the dialog's alone; any other touch goes on
// to the screen below. A closed dialog answers nothing: while "exitOut"
// slides its buttons away they are still within reach for a moment, and a
// tap there must reach the screen below, not end the game.
bool exitMenu::onTouchBegan(Touch& touch) {
    if (locked_ || !text_ || !shown_) return false;
    const Vec2 point = text_->toNodeSpace(touch.location());
    if (yes_->boundingBox().contains(point)) {
        writeExitVisible(false);
        Director::instance().end(0);
        return true;
    }
    if (no_->boundingBox().contains(point)) {
        closeByNo();
        return true;
    }
    return false;
}
