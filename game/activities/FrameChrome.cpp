/*
 * Builds the sprites and particles around an activity's scene and then shows, hides, moves or
 * restarts them on request. The add calls put the pieces on the layer at fixed depths, and the
 * plain pointers they leave are what the later calls work on. The trail takes two steps, makeTrail
 * and then placeTrail, and must exist before it is moved or stopped. The hand and the celebration
 * may be absent, and calls on them then do nothing.
 */
#include "activities/FrameChrome.h"

#include "activities/ActivityFrame.h"
#include "base/Music.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
const char* const kTrailPlist = "particles/moveParticle.plist";
const char* const kCelebrationPlist = "particles/karaAndFluffy.plist";
constexpr Vec2 kCentre{480, 320};
}  // namespace

void FrameChrome::addBlackStrip() {
    black_ = Sprite::create("black11.png");
    // Anchored by its top left corner at y 640, so the strip hangs down from there.
    black_->setAnchor({0, 1});
    black_->setPosition(0, 640);
    layer_.addChild(black_, 9);
}

void FrameChrome::addAdCover() {
    adCover_ = Sprite::create("adBg.png");
    adCover_->setAnchor({0, 0});
    adCover_->setPosition(0, 0);
    adCover_->setScale(1.0);
    layer_.addChild(adCover_, 19);
    // Stays hidden until FrameNavigation::showInterAd uncovers it for a moment.
    adCover_->setVisible(false);
}

void FrameChrome::addButtons() {
    home_ = Sprite::create("home.png");
    home_->setName("home");
    home_->setPosition(30, 160);
    layer_.addChild(home_, 1);
    music_.addSoundButton(30, 34, &layer_);
    next_ = Sprite::create("next.png");
    next_->setName("next");
    next_->setPosition(config_.nextPosition);
    next_->setScale(config_.nextScale);
    layer_.addChild(next_, 1);
    if (config_.cameraButton) {
        camera_ = Sprite::create("camera.png");
        camera_->setName("camera");
        camera_->setPosition(30, 97);
        camera_->setScale(1.0);
        layer_.addChild(camera_, 1);
    }
}

// Two ways to nudge the hand: a quick 2 px shake where it starts, or an
// eased bob, above the scene's tools, first shown by a cue.
void FrameChrome::addHandPointer() {
    hand_ = Sprite::create("hand-XS.png");
    hand_->setName("handPointer");
    if (config_.handNudge == FrameConfig::HandNudge::Ease) {
        // The eased hand gets no position here; showHandAt gives it one when a cue first shows it.
        nudgeHand();
        hand_->setVisible(false);
        layer_.addChild(hand_, 7);
        return;
    }
    hand_->setPosition(config_.handPosition);
    layer_.addChild(hand_, 1);
    nudgeHand();
    hand_->setVisible(false);
}

void FrameChrome::nudgeHand() {
    if (config_.handNudge == FrameConfig::HandNudge::Ease)
        music_.shakeNodeEase(hand_, 0, -5, 0.5);
    else
        music_.shakeNode(hand_, 2, -5, 0.2);
}

void FrameChrome::makeTrail() {
    trail_ = ParticleSystem::create(kTrailPlist);
    // Nothing has adopted the trail yet, so this reference keeps it alive until placeTrail.
    trailKeep_ = trail_;
}

void FrameChrome::placeTrail() {
    trail_->setPosition(kCentre);
    layer_.addChild(trail_, 6);
    // Put on the layer silent; trailAt with restart sets it going.
    trail_->stop();
    // Released only after addChild, when the layer holds the trail; earlier, it could be
    // destroyed.
    trailKeep_ = nullptr;
}

void FrameChrome::addCelebration() {
    celebration_ = ParticleSystem::create(kCelebrationPlist);
    celebration_->setPosition(kCentre);
    layer_.addChild(celebration_, 5);
    celebration_->stop();
}

void FrameChrome::showHandAt(Vec2 position) {
    if (!hand_) return;
    // The nudge moves relative to where it starts, so it starts again here.
    hand_->stopAllActions();
    hand_->setPosition(position);
    nudgeHand();
    hand_->setVisible(true);
}

void FrameChrome::setHandVisible(bool visible) {
    if (hand_) hand_->setVisible(visible);
}

void FrameChrome::restartCelebration() {
    if (celebration_) celebration_->restart();
}

void FrameChrome::trailAt(Vec2 point, bool restart) {
    trail_->setPosition(point);
    // Without restart the running trail just follows the point.
    if (restart) trail_->restart();
}

void FrameChrome::stopTrail() {
    trail_->stop();
}

void FrameChrome::setVisible(bool visible) {
    // Pieces that were not made are skipped, such as the camera in an activity without its button.
    // The hand and the celebration are left as they are.
    for (Node* n : std::initializer_list<Node*>{home_, camera_, next_, trail_})
        if (n) n->setVisible(visible);
    if (visible)
        music_.showSoundBtn();
    else
        music_.hideSoundBtn();
}
