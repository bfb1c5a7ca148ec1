/*
 * Gives a screen its sound control, touch gate calls, scene switch and endless hint animations.
 * The sound flag is read from the settings store at construction and written back on a toggle, so
 * the next screen's instance starts in the same state. Turning sound off sets the music volume to
 * zero and leaves the track loaded; effects depend on effectsSilenced_ alone. addSoundButton has
 * to run before a toggle, because it creates the item that the toggle animates and repaints.
 */
#include "app/Music.h"

#include "app/Keys.h"
#include "app/SceneTouchGate.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
constexpr double kSwitchSeconds = 0.5;
const char* const kSoundOnPicture = "soundOn.png";
const char* const kSoundOffPicture = "soundOff.png";
}  // namespace

Music::Music() : store_(&Director::instance().settings()) {
    // Sound counts as on until a choice has been stored.
    soundOn_ = store_->getBool(keys::kSoundState, true);
    Director::instance().audio().setBackgroundMusicVolume(soundOn_ ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const std::string& name) {
    logDebug("sound is on?? " + std::to_string(soundOn_ ? 1 : 0));
    if (soundOn_) Director::instance().audio().playBackgroundMusic(name, true);
}

unsigned Music::playEffect(const std::string& name, bool loop) {
    // Once silenced, callers get 0 in place of an effect id; effects already playing are not
    // stopped here.
    if (effectsSilenced_) return 0;
    return Director::instance().audio().playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() {
    Director::instance().audio().stopAllEffects();
}

void Music::addSoundButton(double x, double y, Layer* layer) {
    addSoundButton(Vec2{x, y}, layer);
}

void Music::addSoundButton(Vec2 position, Layer* layer) {
    const char* picture = soundOn_ ? kSoundOnPicture : kSoundOffPicture;
    // Normal and pressed states share one picture, so a toggle has to replace both.
    soundItem_ = MenuItem::create(picture, picture, [this](MenuItem* sender) { menuSoundCallback(sender); });
    soundItem_->setName("soundButton");
    soundItem_->setPosition(position);
    soundMenu_ = Menu::create({soundItem_});
    soundMenu_->setName("soundMenu");
    soundMenu_->setPosition(0, 0);
    layer->addChild(soundMenu_, 1);
}

void Music::menuSoundCallback(MenuItem* sender) {
    if (sender == soundItem_) toggleSound();
}

void Music::toggleSound() {
    const bool gateOpen = store_->getBool(keys::kTouchState, true);
    logDebug("is touch :: " + std::to_string(gateOpen ? 1 : 0));
    // The press bounce runs whatever the gate says.
    soundItem_->runAction(seq({cubicInOut(ScaleTo::create(0.2, 0.8)), cubicInOut(ScaleTo::create(0.2, 1.0))}));
    // With the gate closed a tap only bounces the button: flag, store, volume and picture stay as
    // they were.
    if (!gateOpen) return;
    auto& audio = Director::instance().audio();
    const char* picture;
    if (soundOn_) {
        logDebug("sound off call");
        store_->setBool(keys::kSoundState, false);
        soundOn_ = false;
        audio.setBackgroundMusicVolume(0.0f);
        picture = kSoundOffPicture;
    } else {
        logDebug("sound on call");
        store_->setBool(keys::kSoundState, true);
        soundOn_ = true;
        audio.setBackgroundMusicVolume(1.0f);
        // The volume alone is not enough: playbackGroundMusic skips the track while sound is off,
        // so it may never have started.
        audio.playBackgroundMusic("bg.mp3", true);
        picture = kSoundOnPicture;
    }
    soundItem_->setNormalImage(picture);
    soundItem_->setPressedImage(picture);
}

void Music::showSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(true);
    soundMenu_->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(false);
    soundMenu_->setEnabled(false);
}

void Music::enableSceneTouch() {
    SceneTouchGate::open();
}
void Music::disableSceneTouch() {
    SceneTouchGate::close();
}

void Music::runScene(Scene* scene) {
    Director::instance().replaceScene(scene, kSwitchSeconds);
}
void Music::runWithInterScene(Scene* scene) {
    runScene(scene);
}

void Music::shakeNode(Node* node, double dx, double dy, double t) {
    // The second move undoes the first, so the node does not drift however long it runs; one cycle
    // takes 2t seconds.
    node->runAction(forever(seq({MoveBy::create(t, {dx, dy}), MoveBy::create(t, {-dx, -dy})})));
}

void Music::shakeNodeEase(Node* node, double dx, double dy, double t) {
    // The easing wraps the pair, not each move, so it shapes the speed over the whole out-and-back
    // cycle.
    node->runAction(forever(exponentialInOut(seq({MoveBy::create(t, {dx, dy}), MoveBy::create(t, {-dx, -dy})}))));
}

void Music::scaleUpDown(Node* node, double t, double s1, double s2) {
    // The bounce covers the full cycle of 4t, waits included: t = 0.5 gives 2 seconds, ending at
    // scale s2.
    node->runAction(forever(bounceInOut(seq({wait(t), ScaleTo::create(t, s1), wait(t), ScaleTo::create(t, s2)}))));
}
