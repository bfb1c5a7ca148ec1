/*
 * Builds the title screen from layouts and runs it: init loads the nodes and holds most of their
 * timelines still, onEnter adds the music, sound button, touch trail and exit dialog, and the end
 * of the transition starts the scripted intro and idle loops. Touches go through a chain of tap
 * methods, each testing its own button and flag. Three ways out ask the grown-up's gate first,
 * while play leaves for the first activity directly. While the privacy page is open busy_ blocks
 * touches, and a repeating wait watches a setting that the page writes on closing.
 */
#include "screens/MainMenu.h"

#include <string>

#include "activities/checkup/GamePlaySceneLevel1.h"
#include "base/BuildSettings.h"
#include "base/GameSession.h"
#include "base/Keys.h"
#include "engine/actions/Action.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/AccelerationListener.h"
#include "engine/events/TouchListener.h"
#include "engine/layout/Layout.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"
#include "screens/GrownUpGate.h"
#include "screens/QuellanPolicy.h"
#include "screens/exitMenu.h"

using namespace engine;

namespace {
const char* const kSceneLayout = "MainScene.csb";
const char* const kPlayLayout = "MainplayBtn.csb";
const char* const kMoreAppsLayout = "MainmoreFun.csb";
const char* const kRateUsLayout = "Mainrateus.csb";
const char* const kTitleLayout = "Maintitle.csb";
const char* const kTrailParticles = "particles/moveParticle.plist";
const char* const kCornerShade = "black11.png";
const char* const kMenuMusic = "bg.ogg";
const char* const kWelcome = "sounds/welcome.mp3";
const char* const kTitleWelcome = "welcome.mp3";
const char* const kSelection = "sounds/selection.mp3";
const char* const kMoreAppsSelection = "sounds/updated/selection.mp3";
const char* const kStoreLink = "market://details?id=";

constexpr int kBannerAdKind = 1;
constexpr int kInterstitialKind = 2;
// Within this layer the privacy popup lies over the scene, but under the touch trail and the
// corner shade; the exit dialog is above them all.
constexpr int kSceneZ = 0, kCornerShadeZ = 9, kTrailZ = 6, kPopupZ = 3, kExitDialogZ = 30;
constexpr double kExitDialogGlobalZ = 10;
const Vec2 kSoundButton{252, 40};
const Vec2 kCentre{480, 320};
constexpr double kPlayLeaveSeconds = 1.5;
constexpr double kTitleGuardSeconds = 2.0;
constexpr double kPrivacyPollSeconds = 2.0;
constexpr double kPrivacyGiveBackSeconds = 1.0;
// The privacy wait, so a new tap on the privacy button can end an old one.
constexpr int kPrivacyWaitTag = 71;

SettingsStore& store() {
    return Director::instance().settings();
}
}  // namespace

Scene* MainMenu::createScene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the caller still gets a valid scene, only an empty one.
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

MainMenu* MainMenu::create() {
    return makeAutoreleased<MainMenu>();
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    auto& director = Director::instance();
    director.textures().purge();

    // The flag is written before the call, so menus built later skip the request for as long as
    // the setting stays true.
    if (!store().getBool(keys::kMenuBuiltOnce, false)) {
        store().setBool(keys::kMenuBuiltOnce, true);
        Promotion::getInstance()->callforMoreApps();
    }
    Root::getInstance()->showAds(kBannerAdKind);
    Root::getInstance()->loadAds(kInterstitialKind);

    // The device's tilt is not used; the listener is there as on every screen.
    director.dispatcher().addListener(
        AccelerationListener::create([this](const Acceleration& a) { onAcceleration(a); }), this);

    auto* touch = TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onBegan = [this](Touch& t) { return onTouchBegan(t); };
    touch->onMoved = [this](Touch& t) { onTouchMoved(t); };
    touch->onEnded = [this](Touch& t) { onTouchEnded(t); };
    touch->onCancelled = [this](Touch& t) { onTouchCancelled(t); };
    director.dispatcher().addListener(touch, this);

    setButtonsEnabled(true);
    busy_ = false;
    titleTappable_ = false;

    Sprite* shade = Sprite::create(kCornerShade);
    shade->setName("cornerShade");
    // The anchor is the picture's top left corner. As y runs upwards, placing it at 0, 640 pins
    // the shade to the top left of the 960 by 640 design area.
    shade->setAnchor({0, 1});
    shade->setPosition(0, 640);
    addChild(shade, kCornerShadeZ);

    store().setBool(keys::kInternetOff, false);
    // Only made here; onEnter puts it in the tree. The counted reference keeps it alive in
    // between.
    trail_ = ParticleSystem::create(kTrailParticles);
    trail_->setName("touchTrail");
    buildScene();
    return true;
}

// Searches under root_, so it may be used only after buildScene has loaded the main layout.
Node* MainMenu::child(const std::string& name) {
    return root_->requireChild(name);
}

// Attaches the file's timeline to the node and holds it at frame 0, so the node keeps its starting
// pose until something plays a named animation. The caller keeps the reference in order to play it
// later.
MainMenu::TimelineRef MainMenu::runPaused(Node* node, const std::string& file) {
    TimelineRef timeline(loadTimeline(file));
    node->runAction(timeline.get());
    timeline->gotoFrameAndPause(0);
    return timeline;
}

// Loads the main layout first, since the other nodes are looked up in it, then pairs each node
// with its own timeline. The names registered on stage_ are the ones the intro and idle scripts
// use, so they must be in place before those scripts run.
void MainMenu::buildScene() {
    root_ = loadLayout(kSceneLayout);
    addChild(root_.get(), kSceneZ);
    rootTimeline_ = runPaused(root_.get(), kSceneLayout);
    rootTimeline_->play("blink", true);

    // Hidden here for good: only the layout's own timelines bring these three
    // on screen ("blink" for the privacy button, "moreAppsIn" for the others).
    privacyButton_ = child("privacybtn");
    privacyButton_->setVisible(false);
    privacyButton_->setScale(0);

    play_ = child("play");
    playTimeline_ = runPaused(play_.get(), kPlayLayout);
    playHearts_ = dynamic_cast<ParticleSystem*>(play_->requireChild("heartEx"));
    if (!playHearts_) playHearts_ = ParticleSystem::create("");  // a broken layout: a harmless, silent stand-in
    playHearts_->stop();

    moreApps_ = child("moreApps");
    moreAppsTimeline_ = runPaused(moreApps_.get(), kMoreAppsLayout);
    moreApps_->setVisible(false);
    moreApps_->setScale(0);

    // The layout counts from 1 and the arrays from 0: Char1 with MainChar1.csb lands at index 0
    // and is registered as the mother, while Char2 to Char4 become child1 to child3.
    for (int k = 1; k <= 4; ++k) {
        const std::string file = "MainChar" + std::to_string(k) + ".csb";
        Node* character = child("Char" + std::to_string(k));
        characters_[k - 1] = character;
        // The second timeline goes on first: when both play, the last one
        // applied wins, and the first one's gestures must show over the
        // second one's endless breathing.
        TimelineRef second(loadTimeline(file));
        TimelineRef first(loadTimeline(file));
        character->runAction(second.get());
        character->runAction(first.get());
        first->gotoFrameAndPause(0);
        second->gotoFrameAndPause(0);
        characterFirst_[k - 1] = first;
        characterSecond_[k - 1] = second;
    }
    // Only the mother breathes on her second timeline. The children's breathing is played by the
    // idle loop on their first timelines, and their second ones stay paused.
    characterSecond_[0]->play("Breathing", true);
    stage_.registerTimeline("mother", characterFirst_[0].get());
    for (int k = 1; k < 4; ++k) stage_.registerTimeline("child" + std::to_string(k), characterFirst_[k].get());

    // The birds count from 0 in both layout and files, so bird1 flies with birdFly_1.csb. They
    // need no script, as their loop starts here.
    for (int i = 0; i < 2; ++i) {
        Node* bird = child("bird" + std::to_string(i));
        birds_[i] = bird;
        birdTimelines_[i] = loadTimeline("birdFly_" + std::to_string(i) + ".csb");
        bird->runAction(birdTimelines_[i].get());
        birdTimelines_[i]->play("fly", true);
    }

    title_ = child("title");
    titleTimeline_ = runPaused(title_.get(), kTitleLayout);
    // Shrinks the title a little and moves it 20 units down from where the layout put it.
    title_->setScale(0.9);
    title_->setPosition(title_->position().x, title_->position().y - 20);

    rateUs_ = child("rateUs");
    rateUsTimeline_ = runPaused(rateUs_.get(), kRateUsLayout);
    rateUs_->setVisible(false);
    rateUs_->setScale(0);

    stage_.registerTimeline("play", playTimeline_.get());
    stage_.registerTimeline("moreApps", moreAppsTimeline_.get());
    stage_.registerTimeline("title", titleTimeline_.get());
    stage_.registerTimeline("rateUs", rateUsTimeline_.get());
}

void MainMenu::onEnter() {
    Layer::onEnter();
    playbackGroundMusic(kMenuMusic);
    addSoundButton(kSoundButton, this);

    trail_->setPosition(kCentre);
    addChild(trail_.get(), kTrailZ);
    // Stays quiet until a touch restarts it at the finger.
    trail_->stop();

    // The dialog may fail to be created; the menu then works without it.
    exitDialog_ = exitMenu::createExitMenu(nullptr, this);
    if (exitDialog_) {
        exitDialog_->setGlobalZ(kExitDialogGlobalZ);
        addChild(exitDialog_, kExitDialogZ);
    }
}

// The intro waits for this call so that its first steps are not lost behind the scene transition.
void MainMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    busy_ = false;
    startIntro();
    startIdleLoops();
}

// Counting the waits alone, the welcome sounds at 0.5 s, the four entrances start at 0.9 s, and at
// 2.9 s the endless loops take over. The title can be tapped only from that last point, so a tap
// cannot cut into its entrance.
void MainMenu::startIntro() {
    using namespace cue;
    runner_.run({cue::wait(0.5), sound(kWelcome), cue::wait(0.4), once("moreApps", "moreAppsIn"),
                 once("title", "tittleIn"), once("play", "playIn"), once("rateUs", "moreAppsIn"), cue::wait(2.0),
                 loop("play", "play"), loop("rateUs", "moreApps"), loop("moreApps", "moreApps"), loop("title", "blink"),
                 run([this] { titleTappable_ = true; })});
}

// Runs two independent loops, one for the three children and one for the mother. The children's
// waits add up to 1 + 3 + 2.5 + 2.5 = 9 s and the mother's to 1 + 4.5 + 3.5 = 9 s, so change both
// together to keep the rounds equally long.
void MainMenu::startIdleLoops() {
    using namespace cue;
    // Gives all three children the same animation as one step of the script.
    auto family = [](const char* animation) {
        return Script{once("child1", animation), once("child2", animation), once("child3", animation)};
    };
    runner_.repeat(Script{cue::wait(1)} + family("Breathing") + Script{cue::wait(3)} + family("ani2") +
                   Script{cue::wait(2.5)} + family("ani1") + Script{cue::wait(2.5)});
    runner_.repeat({cue::wait(1), once("mother", "ani2"), cue::wait(4.5), once("mother", "ani1"), cue::wait(3.5)});
}

// Covers the four buttons that lead away from the menu. The title has its own flag, and busy_
// blocks touches as a whole.
void MainMenu::setButtonsEnabled(bool on) {
    moreAppsEnabled_ = playEnabled_ = privacyEnabled_ = rateEnabled_ = on;
}

// --- touches ---------------------------------------------------------------------------
bool MainMenu::onTouchBegan(Touch& touch) {
    logDebug("is touch :: " + std::to_string(store().getBool(keys::kTouchState, true)));
    if (busy_) return false;
    const Vec2 point = toNodeSpace(touch.location());
    trail_->setPosition(point);
    trail_->restart();

    // With the grown-up's gate off, tapPrivacy opens the page before it returns and clears the
    // button flags, so the three button checks after it refuse the same touch.
    tapPrivacy(point);
    tapRateUs(point);
    tapMoreApps(point);
    // Play has already removed every listener, so the touch is not claimed and no move or end
    // needs to follow.
    if (tapPlay(point)) return false;
    tapTitle(point);
    return true;
}

void MainMenu::onTouchMoved(Touch& touch) {
    trail_->setPosition(toNodeSpace(touch.location()));
}

void MainMenu::onTouchEnded(Touch&) {
    trail_->stop();
}

void MainMenu::onTouchCancelled(Touch&) {
    trail_->stop();
}

// The privacy page, rate us and more apps lead out of the game: each asks the
// grown-up's gate first (which lets them through at once while it is off).
bool MainMenu::tapPrivacy(Vec2 point) {
    if (!privacyEnabled_ || !privacyButton_->boundingBox().contains(point)) return false;
    GrownUpGate::guard(this, [this] { openPrivacy(); });
    return true;
}

// Runs at once or after the gate's question, as guard decides. The order matters: kPrivacyLoad
// must be false before showpolicyBg, which builds no web page when it is true, and before
// privacyload, which would take true to mean that the page has already closed.
void MainMenu::openPrivacy() {
    stopAllEffect();
    busy_ = true;
    disableSceneTouch();
    playEffect(kSelection, false);
    store().setBool(keys::kPrivacyLoad, false);
    if (QuellanPolicy* popup = QuellanPolicy::createQuellanPolicy(nullptr, this)) {
        popup->setName("privacyPopup");
        addChild(popup, kPopupZ);
        popup->showpolicyBg();
    }
    setButtonsEnabled(false);
    stopActionsByTag(kPrivacyWaitTag);  // an earlier wait must not give the menu back under this popup
    privacyload();
}

void MainMenu::tapRateUs(Vec2 point) {
    if (!rateEnabled_ || !rateUs_->boundingBox().contains(point)) return;
    GrownUpGate::guard(this, [this] {
        stopAllEffect();
        playEffect(kSelection, false);
        Director::instance().urls().open(std::string(kStoreLink) + build::kPackageId);
    });
}

void MainMenu::tapMoreApps(Vec2 point) {
    // The button is hidden until its entrance animation, so a tap on its place before then must do
    // nothing.
    if (!moreApps_->isVisible() || !moreAppsEnabled_ || !moreApps_->boundingBox().contains(point)) return;
    GrownUpGate::guard(this, [this] {
        stopAllEffect();
        playEffect(kMoreAppsSelection, false);
        Director::instance().urls().open(GameSession::current().config().sisterAppUrl);
    });
}

// Returns true when the menu is leaving. Unlike the other ways out it stays inside the game, so it
// asks no grown-up.
bool MainMenu::tapPlay(Vec2 point) {
    if (!playEnabled_ || !play_->boundingBox().contains(point)) return false;
    stopAllEffect();
    playEffect(kSelection, false);
    playHearts_->restart();
    busy_ = true;
    playTimeline_->play("outGoing", false);
    store().setBool(keys::kFirstLoad, false);
    // From here no touch reaches the menu, so play cannot be tapped twice during the delay below.
    Director::instance().dispatcher().removeAllListeners();
    stopAllActions();  // the intro and the idle loops
    stopAllEffect();
    // Must come after stopAllActions, which would otherwise cancel the departure too. The 1.5 s
    // leave time for the button's closing animation and the hearts.
    runAction(seq({wait(kPlayLeaveSeconds), call([this] {
                       playEffect(kSelection, false);
                       runScene(GamePlaySceneLevel1::createScene());
                   })}));
    return true;
}

// A tap locks the title for 2 s, so quick taps do not restart the animation and sound over each
// other. The lock is the same flag that the intro opens.
void MainMenu::tapTitle(Vec2 point) {
    if (!title_->boundingBox().contains(point) || !titleTappable_) return;
    titleTappable_ = false;
    playEffect(kTitleWelcome, false);
    titleTimeline_->play("touchani", false);
    runAction(seq({wait(kTitleGuardSeconds), call([this] { titleTappable_ = true; })}));
}

// --- the privacy wait ---------------------------------------------------------------------
void MainMenu::privacyload() {
    busy_ = true;
    Action* next;
    if (store().getBool(keys::kPrivacyLoad, false)) {
        // The popup has closed: the menu comes back once, a second later, so
        // no leftover wait can re-enable it under a popup opened afterwards.
        next = seq({wait(kPrivacyGiveBackSeconds), call([this] { giveMenuBack(); })});
    } else {
        next = seq({wait(kPrivacyPollSeconds), call([this] { privacyload(); })});
    }
    // Both kinds of wait carry the tag, so openPrivacy can stop whichever is pending.
    next->setTag(kPrivacyWaitTag);
    runAction(next);
}

// Undoes the three locks set by openPrivacy: the busy flag, the scene touch and the buttons. One
// left out would keep part of the menu dead.
void MainMenu::giveMenuBack() {
    busy_ = false;
    enableSceneTouch();
    setButtonsEnabled(true);
}
