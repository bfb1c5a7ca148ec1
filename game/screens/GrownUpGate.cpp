#include "screens/GrownUpGate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/Keys.h"
#include "app/SceneTouchGate.h"
#include "engine/actions/Action.h"
#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCodes.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
const char* const kShade = "grownUpGate/shade.png";
const char* const kPanel = "grownUpGate/panel.png";
const char* const kTitle = "grownUpGate/title.png";
const char* const kPrompt = "grownUpGate/prompt.png";
const char* const kClose = "grownUpGate/close.png";
const char* const kTap = "sounds/selection.mp3";
const Vec2 kCentre{480, 320};
const Vec2 kTitleAt{480, 560};
const Vec2 kPromptAt{480, 512};
const Vec2 kCloseAt{752, 572};
constexpr double kWordsY = 444, kWordsX = 480, kWordsApart = 180;
// The keypad: 1 2 3 on top, as on a phone.
constexpr double kKeysTopY = 340, kKeysX = 480, kKeysApartX = 124, kKeysApartY = 98;
constexpr int kMatchedOpacity = 100;  // of 255: a matched word fades, still readable
// Above the screen and its popups; below the exit dialog, the game's one overlay.
constexpr double kGlobalZ = 20;
constexpr int kGateZ = 40;

std::string picture(const char* kind, int digit) {
    return std::string("grownUpGate/") + kind + std::to_string(digit) + ".png";
}

Sprite* addSprite(Node* parent, const std::string& file, const std::string& name, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setName(name);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}
}  // namespace

void GrownUpGate::guard(Layer* screen, std::function<void()> goOn) {
    if (!Director::instance().settings().getBool(keys::kParentalGate, false)) {
        goOn();
        return;
    }
    if (isUpOn(screen)) return;  // one question at a time
    if (GrownUpGate* gate = create(std::move(goOn))) {
        gate->setGlobalZ(kGlobalZ);
        screen->addChild(gate, kGateZ);
    }
}

bool GrownUpGate::isUpOn(const Node* screen) {
    if (!screen) return false;
    const auto& children = screen->children();
    const long now = Director::instance().frame();
    return std::any_of(children.begin(), children.end(), [now](const auto& child) {
        auto* gate = dynamic_cast<const GrownUpGate*>(child.get());
        return gate && (!gate->done_ || gate->doneInFrame_ == now);
    });
}

GrownUpGate* GrownUpGate::create(std::function<void()> goOn) {
    return makeAutoreleased<GrownUpGate>(std::move(goOn));
}

bool GrownUpGate::init(std::function<void()> goOn) {
    if (!Layer::init()) return false;
    setName("grownUpGate");
    goOn_ = std::move(goOn);
    auto& dispatcher = Director::instance().dispatcher();
    auto* touch = TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onBegan = [this](Touch& t) { return onTouchBegan(t); };
    dispatcher.addListener(touch, this);
    // Bound to the gate, so it hears the back key before the exit dialog
    // (fixed priority 3) and goes with the gate.
    auto* key = KeyListener::create();
    key->onReleased = [this](int code) { onKeyReleased(code); };
    dispatcher.addListener(key, this);

    pickAnswer();
    build();
    SceneTouchGate::modalShown(this);
    logDebug("grown-up's gate up");
    return true;
}

// Three different numbers from the engine's seeded generator, so a headless
// run asks the same question every time.
void GrownUpGate::pickAnswer() {
    std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < kDigits; ++i) {
        std::swap(digits[i], digits[engineRandom().between(i, 8)]);
        answer_[i] = digits[i];
    }
}

void GrownUpGate::build() {
    addSprite(this, kShade, "gateShade", kCentre, 0);
    addSprite(this, kPanel, "gatePanel", kCentre, 1);
    addSprite(this, kTitle, "gateTitle", kTitleAt, 2);
    addSprite(this, kPrompt, "gatePrompt", kPromptAt, 2);
    close_ = addSprite(this, kClose, "gateClose", kCloseAt, 2);
    for (int i = 0; i < kDigits; ++i)
        words_[i] = addSprite(this, picture("word", answer_[i]), "gateWord" + std::to_string(i + 1),
                              {kWordsX + (i - 1) * kWordsApart, kWordsY}, 2);
    for (int digit = 1; digit <= 9; ++digit) {
        const int row = (digit - 1) / 3, column = (digit - 1) % 3;
        keys_[digit - 1] = addSprite(this, picture("key", digit), "gateKey" + std::to_string(digit),
                                     {kKeysX + (column - 1) * kKeysApartX, kKeysTopY - row * kKeysApartY}, 2);
    }
}

// Every touch is the gate's while it is up: nothing below may be reached
// past the question.
void GrownUpGate::onExit() {
    SceneTouchGate::modalGone(this);  // its screen went with the gate up
    Layer::onExit();
}

bool GrownUpGate::onTouchBegan(Touch& touch) {
    if (done_) return false;
    const Vec2 point = toNodeSpace(touch.location());
    if (close_->boundingBox().contains(point)) {
        finish(Outcome::Closed);
        return true;
    }
    for (int digit = 1; digit <= 9; ++digit)
        if (keys_[digit - 1]->boundingBox().contains(point)) {
            tapKey(digit);
            break;
        }
    return true;
}

void GrownUpGate::onKeyReleased(int code) {
    if (done_ || (code != kKeyBack && code != kKeyBackspace)) return;
    // An open exit dialog is in front: the back key is its.
    if (Director::instance().settings().getBool(keys::kExitVisible, false)) return;
    finish(Outcome::Closed);
}

void GrownUpGate::tapKey(int digit) {
    playEffect(kTap, false);
    if (digit != answer_[entered_]) {
        finish(Outcome::Failed);
        return;
    }
    words_[entered_]->setOpacity(kMatchedOpacity);
    if (++entered_ == kDigits) finish(Outcome::Passed);
}

// The gate hides at once and leaves the tree soon after (an action on the
// screen takes it away, not the gate's own handler).
void GrownUpGate::finish(Outcome outcome) {
    done_ = true;
    doneInFrame_ = Director::instance().frame();
    setVisible(false);
    static const char* const kSaid[] = {"passed", "failed", "closed"};
    logDebug(std::string("grown-up's gate ") + kSaid[static_cast<int>(outcome)]);
    Node* screen = parent();
    if (screen) {
        RefPtr<GrownUpGate> self(this);
        screen->runAction(call([self] { self->removeFromParent(); }));
    }
    // The scene touch gate opens again, once no other modal (the exit
    // dialog) holds it shut.
    SceneTouchGate::open();
    SceneTouchGate::modalGone(this);
    if (outcome == Outcome::Passed && goOn_) {
        auto goOn = std::move(goOn_);
        goOn();
    }
}
