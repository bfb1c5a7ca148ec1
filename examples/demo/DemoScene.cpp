/*
 * Builds two scenes that replace each other when the back key is released. The demo layer loads a
 * layout, runs one timeline on it and another on the baby, then adds its own sprites, menu and
 * caption; touches, the menu button and an update callback drive it from there. addLayout has to
 * run first in init, because the later steps and the handlers use the pointers it sets. Each
 * switch builds the other scene anew, so nothing kept in a layer survives it.
 */
#include "examples/demo/DemoScene.h"

#include <array>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/KeyCodes.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/layout/Bone.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"

using namespace engine;

namespace demo {
namespace {

constexpr const char* kCharacterLayout = "demo/Character.csb";
constexpr const char* kShirtRed = "demo/shirtRed.png";
constexpr const char* kShirtBlue = "demo/shirtBlue.png";
constexpr const char* kTapSound = "demo/tap.mp3";
constexpr const char* kHelloSound = "demo/hello.mp3";
constexpr const char* kMusic = "demo/music.mp3";
// After the title has dropped in, the scene's own animations take turns.
constexpr std::array<const char*, 3> kSceneAnimations = {"flyAcross", "toolMove", "pulse"};

Scene* sceneWith(Layer* layer) {
    Scene* scene = Scene::create();
    // A null layer, as create gives when init fails, leaves the scene empty.
    if (layer) scene->addChild(layer);
    return scene;
}

Node* layoutNode(Node* layout, const std::string& name) {
    Node* node = layout->findNamed(name);
    if (!node) {
        logAssetProblem(std::string(kLayout) + ": no node \"" + name + "\"");
        node = Node::create();  // detached stand-in
    }
    return node;
}

// Any picture below the node holds the point (design space).
bool anyPictureContains(const Node* node, Vec2 point) {
    // Goes depth first through the descendants; the node's own box is not tested. Bounding boxes
    // decide, so a touch on an empty corner of a picture still counts as a hit.
    for (const auto& child : node->children()) {
        if (dynamic_cast<const Sprite*>(child.get()) && child->worldBoundingBox().contains(point)) return true;
        if (anyPictureContains(child.get(), point)) return true;
    }
    return false;
}

}  // namespace

void runDemo() {
    Director::instance().runWithScene(createDemoScene());
}

Scene* createDemoScene() {
    return sceneWith(DemoLayer::create());
}
Scene* createSecondScene() {
    return sceneWith(SecondLayer::create());
}

// --- the demo scene ---------------------------------------------------------------------------
DemoLayer* DemoLayer::create() {
    return makeAutoreleased<DemoLayer>();
}

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    addLayout();
    addProgressBar();
    addEasedSprites();
    addMenu();
    addCaption();
    listen();
    return true;
}

void DemoLayer::addLayout() {
    layout_ = loadLayout(kLayout);
    addChild(layout_);

    // The scene's timeline drives the title, bee, rattle and heart; the
    // baby's own timeline runs on the baby and, added later, wins there.
    timeline_ = loadTimeline(kLayout);
    layout_->runAction(timeline_);
    timeline_->play("titleIn", false);

    character_ = layoutNode(layout_, "baby");
    babyTimeline_ = loadTimeline(kCharacterLayout);
    character_->runAction(babyTimeline_);
    babyTimeline_->play("Breathing", true);

    // The shirt may be missing: if the path does not end in a Sprite, the cast gives null and
    // swapShirt leaves the texture alone.
    shirt_ = dynamic_cast<Sprite*>(findBonePath(character_, {"centerBone", "bodyBone", "shirt"}));
    stars_ = dynamic_cast<ParticleSystem*>(layoutNode(layout_, "stars"));

    // Once a one-shot animation ends, the next one starts.
    setUpdateCallback([this](double) { nextAnimations(); });
}

void DemoLayer::nextAnimations() {
    // When titleIn ends, flyAcross starts, then toolMove, then pulse; after index 2, (2 + 1) % 3 =
    // 0 leads back to flyAcross.
    if (!timeline_->isPlaying()) {
        timeline_->play(kSceneAnimations[nextSceneAnimation_], false);
        nextSceneAnimation_ = (nextSceneAnimation_ + 1) % kSceneAnimations.size();
    }
    // Breathing loops, so only a wave is expected to end. The flag marks that a wave was started,
    // and clearing it here lets the next touch on the baby start another.
    if (waving_ && !babyTimeline_->isPlaying()) {
        waving_ = false;
        babyTimeline_->play("Breathing", true);
    }
}

void DemoLayer::addProgressBar() {
    // A layout without the bar yields a plain Node, so the cast gives null and the animation is
    // skipped. One round takes 3 + 0.6 + 0 + 0.3 = 3.9 seconds.
    auto* bar = dynamic_cast<ProgressBar*>(layoutNode(layout_, "progress"));
    if (!bar) return;
    // Fills in three seconds, rests, empties at once, again and again.
    bar->runAction(forever(seq({ProgressTo::create(3, 100), wait(0.6), ProgressTo::create(0, 0), wait(0.3)})));
}

void DemoLayer::addEasedSprites() {
    // Holds the easing as a function pointer, so one loop can wrap the same moves in a different
    // curve for each dot.
    struct Row {
        const char* name;
        const char* caption;
        Action* (*ease)(Action*);
        Color3 tint;
        double y;
    };
    const Row rows[] = {
        {"cubic", "cubic", cubicInOut, {255, 255, 255}, 500},
        {"exponential", "exponential", exponentialInOut, {150, 180, 255}, 460},
        {"bounce", "bounce", bounceInOut, {255, 220, 110}, 420},
    };
    // Each round takes 1.6 + 0.3 + 1.6 + 0.3 = 3.8 seconds whatever the easing, so the dots set
    // off and arrive together and only their speed on the way differs.
    constexpr double left = 40, right = 200, seconds = 1.6;
    for (const auto& row : rows) {
        Sprite* dot = Sprite::create("demo/heart.png");
        dot->setName(row.name);
        dot->setColor(row.tint);
        dot->setScale(0.32);
        dot->setPosition(left, row.y);
        addChild(dot, 1);
        dot->runAction(forever(seq({row.ease(MoveTo::create(seconds, {right, row.y})), wait(0.3),
                                    row.ease(MoveTo::create(seconds, {left, row.y})), wait(0.3)})));
        Label* caption = Label::create(row.caption, 14);
        // Anchored at the middle of its left edge, so each caption starts at x = 200 + 22 = 222
        // whatever its length, level with its dot.
        caption->setAnchor({0, 0.5});
        caption->setPosition(right + 22, row.y);
        caption->setColor({90, 70, 80});
        addChild(caption, 1);
    }
}

void DemoLayer::addMenu() {
    MenuItem* button =
        MenuItem::create("demo/button.png", "demo/buttonPressed.png", [this](MenuItem*) { swapShirt(); });
    button->setName("shirtButton");
    button->setPosition(800, 390);
    Menu* menu = Menu::create({button});
    menu->setName("menu");
    addChild(menu, 4);
}

void DemoLayer::addCaption() {
    Label* caption = Label::create("Button: new shirt  -  Baby: wave  -  Anywhere: stars  -  Esc: next scene", 16);
    caption->setName("caption");
    caption->setPosition(480, 82);
    caption->setColor({90, 70, 80});
    addChild(caption, 4);
}

void DemoLayer::listen() {
    TouchListener* touches = TouchListener::create();
    touches->onBegan = [this](Touch& touch) {
        const Vec2 at = touch.location();
        // A touch on the baby during a wave does not restart the wave, but the stars burst for
        // every touch that gets here.
        if (anyPictureContains(character_, at) && !waving_) {
            waving_ = true;
            babyTimeline_->play("wave", false);
        }
        burstAt(at);
        return true;
    };
    Director::instance().dispatcher().addListener(touches, this);

    KeyListener* keys = KeyListener::create();
    keys->onReleased = [](int code) {
        // The lambda captures nothing, so it does not depend on the layer that is being replaced.
        if (code == kKeyBack) Director::instance().replaceScene(createSecondScene(), kSwitchSeconds);
    };
    Director::instance().dispatcher().addListener(keys, this);
}

void DemoLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    auto& audio = Director::instance().audio();
    // The second scene does not touch the audio, so coming back while the music still plays starts
    // neither the music nor the greeting again.
    if (!audio.isMusicPlaying()) {
        audio.playBackgroundMusic(kMusic, true);
        audio.playEffect(kHelloSound);
    }
}

void DemoLayer::swapShirt() {
    // Flipped before the texture is chosen: the flag starts false, so the first press gives the
    // blue shirt and the second the red one.
    shirtBlue_ = !shirtBlue_;
    if (shirt_) shirt_->setTexture(shirtBlue_ ? kShirtBlue : kShirtRed);
    Director::instance().audio().playEffect(kTapSound);
}

void DemoLayer::burstAt(Vec2 design) {
    if (!stars_) return;
    // A node's position is relative to its parent, so the design-space point is converted into the
    // parent's space first. The restart comes after the move, so the burst begins at the new
    // place.
    if (Node* parent = stars_->parent()) stars_->setPosition(parent->toNodeSpace(design));
    stars_->restart();
}

// --- the second scene -------------------------------------------------------------------------
SecondLayer* SecondLayer::create() {
    return makeAutoreleased<SecondLayer>();
}

bool SecondLayer::init() {
    if (!Layer::init()) return false;
    Sprite* background = Sprite::create("demo/background.png");
    background->setName("background");
    background->setPosition(480, 320);
    background->setColor({215, 225, 255});
    addChild(background);

    ParticleSystem* bubbles = ParticleSystem::create("particles/demoBubbles.plist");
    bubbles->setName("bubbles");
    bubbles->setPosition(300, 150);
    addChild(bubbles);

    Sprite* heart = Sprite::create("demo/heart.png");
    heart->setName("heart");
    heart->setPosition(300, 290);
    // One beat lasts 0.6 + 0.6 = 1.2 seconds. Both scales are absolute targets, so repeating the
    // beat does not make the heart drift in size.
    heart->runAction(forever(seq({cubicInOut(ScaleTo::create(0.6, 1.25)), cubicInOut(ScaleTo::create(0.6, 1.0))})));
    addChild(heart);

    Label* title = Label::create("The second scene", 40);
    title->setName("title");
    title->setPosition(300, 430);
    title->setColor({70, 60, 110});
    addChild(title);
    Label* hint = Label::create("Esc (back) fades back to the demo", 20);
    hint->setName("hint");
    hint->setPosition(300, 380);
    hint->setColor({70, 60, 110});
    addChild(hint);

    KeyListener* keys = KeyListener::create();
    keys->onReleased = [](int code) {
        // Makes a fresh demo layer instead of returning to the old one, so titleIn plays again and
        // shirtBlue_ is false.
        if (code == kKeyBack) Director::instance().replaceScene(createDemoScene(), kSwitchSeconds);
    };
    Director::instance().dispatcher().addListener(keys, this);
    return true;
}

}  // namespace demo
