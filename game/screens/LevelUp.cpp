/*
 * Builds the end-of-activity popup from a layout, plays its timed reward, then turns a tap on
 * home, replay or next into a scene switch. The popup ignores touches after init; showLevel has to
 * be called, because the last step of its sequence is what sets ready_. Home goes straight to the
 * main menu, while replay and next pass through leaveFor, which checks that the activity exists
 * before it removes any listener.
 */
#include "screens/LevelUp.h"

#include "activities/ActivitySequence.h"
#include "base/Keys.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/services/Settings.h"
#include "screens/MainMenu.h"

using namespace engine;

namespace {
// Gives null, with a logged asset problem, both when the name is missing and when the node is of
// another type. Users of the result test it first, so a broken layout loses an effect and not the
// popup.
ParticleSystem* particleNamed(Node* root, const std::string& name) {
    auto* system = dynamic_cast<ParticleSystem*>(root->childNamed(name));
    if (!system) logAssetProblem("missing particle system \"" + name + "\" in \"levelUpMenu.csb\"");
    return system;
}

// The bounding box is in the space of the button's parent, so the point must be converted before
// the call. A null or hidden button is never hit.
bool hits(Node* button, Vec2 point) {
    return button && button->isVisible() && button->boundingBox().contains(point);
}
}  // namespace

LevelUp* LevelUp::createLevelUp(Menu* menu, Layer* parent, int number) {
    return create(menu, parent, number);
}

LevelUp* LevelUp::create(Menu* menu, Layer* parent, int number) {
    auto* popup = new LevelUp();
    if (!popup->init(menu, parent, number)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool LevelUp::init(Menu* menu, Layer* parent, int number) {
    if (!Layer::init()) return false;
    parent_ = parent;
    number_ = number;
    ready_ = false;

    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& t) { return onTouchBegan(t); };
    Director::instance().dispatcher().addListener(listener, this);

    root_ = loadLayout("levelUpMenu.csb");
    // The menu is optional. One that is passed is hidden as well as disabled, and nothing in this
    // class turns it back on.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    root_->setPosition(480, 320);
    root_->setAnchor({0.5, 0.5});
    root_->setScale(1.0);
    addChild(root_, 15);
    root_->setGlobalZ(10);

    timeline_ = loadTimeline("levelUpMenu.csb");
    root_->runAction(timeline_);

    home_ = root_->requireChild("home");
    replay_ = root_->requireChild("replay");
    next_ = root_->requireChild("next");
    text_ = root_->requireChild("popup")->requireChild("Text");
    heart0_ = particleNamed(root_, "heart0");
    heart1_ = particleNamed(root_, "heart1");
    star_ = particleNamed(root_, "star");
    // Keeps the effects quiet until showLevel restarts the two hearts at their moments.
    for (auto* system : {heart0_, heart1_, star_})
        if (system) system->stop();
    return true;
}

// Counted from the call, the first heart bursts at 0.33 s, the sound and second heart follow at
// 0.48 s, and at 1.48 s the text starts looping and taps begin to count.
void LevelUp::showLevel() {
    runAction(seq({
        call([this] { timeline_->play("ToyRewardGiven", false); }),
        wait(0.33),
        call([this] {
            if (heart0_) heart0_->restart();
        }),
        wait(0.15),
        call([this] {
            playEffect("sounds/congratulation.mp3", false);
            if (heart1_) heart1_->restart();
        }),
        wait(1.0),
        call([this] {
            timeline_->play("TextAni", true);
            ready_ = true;
        }),
    }));
}

void LevelUp::runSceneNumber(int number) {
    Scene* scene = createActivityScene(number);
    if (!scene) {
        log(LogLevel::Info, "levelup", "no activity " + std::to_string(number) + " to run");
        return;
    }
    runScene(scene);
}

void LevelUp::leaveFor(int number) {
    // An activity this build does not have yet changes nothing, so the popup
    // keeps its buttons (and the screen its back key) instead of going dead.
    if (!hasActivityScene(number)) {
        log(LogLevel::Info, "levelup", "no activity " + std::to_string(number) + " to run");
        return;
    }
    // Takes the popup's own listener too, so a second tap cannot start another switch.
    Director::instance().dispatcher().removeAllListeners();
    runSceneNumber(number);
}

// Once ready, a tap anywhere plays the selection sound, but only one on a button leads on. Every
// path returns false, so the touch is not claimed.
bool LevelUp::onTouchBegan(Touch& touch) {
    if (!ready_) return false;
    const Vec2 point = root_->toNodeSpace(touch.location());
    playEffect("sounds/selection.mp3", false);
    if (hits(home_, point)) {
        Director::instance().settings().setInt(keys::kHandPointerPosition, number_);
        Director::instance().dispatcher().removeAllListeners();
        runScene(MainMenu::createScene());
    } else if (hits(replay_, point)) {
        leaveFor(number_);
    } else if (hits(next_, point)) {
        // After activity 3 this asks for 4; past the last one leaveFor only logs.
        leaveFor(number_ + 1);
    }
    return false;
}
