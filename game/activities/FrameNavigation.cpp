/*
 * Handles an activity's ad requests, its ending popup and the ways out of it. A tap on home or
 * next ends in leave, which shuts the running activity down and then starts either the next scene
 * or the menu. Two flags guard this: one lets the home tap count once, the other lets only one
 * departure go through. Waits run as actions on the layer, so leaving also cancels them.
 */
#include "activities/FrameNavigation.h"

#include "activities/ActivityFrame.h"
#include "activities/ActivityScreens.h"
#include "activities/ActivitySequence.h"
#include "activities/FrameChrome.h"
#include "activities/ScriptRunner.h"
#include "activities/StepMachine.h"
#include "base/Keys.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"
#include "promotion/Root.h"
#include "promotion/loadAd.h"

using namespace engine;

// --- the ad asks ------------------------------------------------------------------------
void FrameNavigation::askAdsAtSetUp() {
    if (config_.loadsAdsInInit) Root::getInstance()->loadAds(2);
}

void FrameNavigation::askInterstitialOnEnter() {
    if (config_.interstitial == FrameConfig::Interstitial::OnEnter) ads_.loadInterAd(&layer_, nullptr);
}

void FrameNavigation::showInterAd() {
    // A setting never written reads as 0, so nothing happens unless an ad was recorded as loaded.
    if (Director::instance().settings().getInt(keys::kInterAdLoaded, 0) != 1) return;
    layer_.runAction(seq({
        call([this] {
            // The cover shows and scene touches stay closed for 1.8 seconds; then both are undone
            // and another ad is requested.
            if (Node* cover = chrome_.adCover()) cover->setVisible(true);
            ads_.disableSceneTouch();
        }),
        wait(1.8),
        call([this] {
            if (Node* cover = chrome_.adCover()) cover->setVisible(false);
            ads_.enableSceneTouch();
            ads_.loadInterAd(&layer_, nullptr);
        }),
    }));
}

// --- the ending -------------------------------------------------------------------------
void FrameNavigation::endWithPopup() {
    if (beforeEnding_) beforeEnding_();
    ads_.playEffect("sounds/star-particles-2.mp3", false);
    ads_.playEffect("sounds/congratulation.mp3", false);
    // Stays null when the run has no popup maker; leave checks for that.
    popup_ =
        openActivityScreen("level-complete popup", ActivityScreens::current().levelComplete, &layer_, config_.number);
    // Scale 0 also collapses the boxes that buttonsTouched tests, besides taking the buttons out
    // of sight.
    if (Node* next = chrome_.next()) next->setScale(0);
    if (Node* home = chrome_.home()) home->setScale(0);
    ads_.hideSoundBtn();
}

// --- leaving ----------------------------------------------------------------------------
bool FrameNavigation::buttonsTouched(Vec2 point) {
    // A tap on home does not answer true; only next does.
    if (chrome_.home() && chrome_.home()->boundingBox().contains(point)) tapHome();
    if (chrome_.next() && chrome_.next()->boundingBox().contains(point)) {
        leave(Destination::Next);
        return true;
    }
    return false;
}

void FrameNavigation::tapHome() {
    if (homeTapped_) return;
    homeTapped_ = true;
    if (config_.interstitial == FrameConfig::Interstitial::OnHomeTap) ads_.loadInterAd(&layer_, nullptr);
    // Leaving waits half a second. If next is tapped in that time, leave stops the layer's actions
    // and this departure with them.
    layer_.runAction(seq({wait(0.5), call([this] { leave(Destination::Home); })}));
}

void FrameNavigation::leave(Destination where) {
    const int target = config_.number + 1;
    // From activity 6 the target is 7, which has no scene. This returns before leaving_ is set, so
    // home still works afterwards.
    if (where == Destination::Next && !hasActivityScene(target)) {
        // Nothing to go to yet: the scene stays as it is.
        log(LogLevel::Info, "activity", "no activity " + std::to_string(target) + " to go to");
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    auto& director = Director::instance();
    director.dispatcher().removeAllListeners();
    fingers_.leave();
    layer_.stopAllActions();
    // A popup reached in the last moments before home keeps its sounds to itself.
    if (popup_) popup_->stopAllActions();
    ads_.stopAllEffect();
    // Played after the stop, which would cut it, and before effects are silenced.
    ads_.playEffect(kSelectionSound, false);
    ads_.silenceEffects();
    runner_.halt();
    if (where == Destination::Next) {
        ads_.runScene(createActivityScene(target));
        return;
    }
    // Saved before the menu is made, and only on the way home.
    director.settings().setInt(keys::kHandPointerPosition, config_.homeHandPointerPosition);
    Scene* menu = openActivityScreen("main menu", ActivityScreens::current().mainMenu);
    if (config_.homeWithInterScene)
        ads_.runWithInterScene(menu);
    else
        ads_.runScene(menu);
}
