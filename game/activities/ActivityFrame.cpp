/*
 * Connects an activity's chrome, step machine, navigation and scripts to the engine. initFrame
 * builds the layer, onEnter adds what waits for entry, and the opening script runs once the
 * transition is over. Touches are first checked against the held finger, feed the trail and, when
 * they begin, the buttons; what remains goes to the scene hooks as a point in the layer's space.
 * The chromeAtSetUp flag picks one of two set-up orders, and initFrame and onEnter have to branch
 * on it alike, since each adds the chrome the other leaves out.
 */
#include "activities/ActivityFrame.h"

#include <algorithm>

#include "activities/ActivityScreens.h"
#include "base/Keys.h"
#include "engine/actions/Action.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/AccelerationListener.h"
#include "engine/events/ContactListener.h"
#include "engine/events/TouchListener.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"

using namespace engine;

// --- set-up ---------------------------------------------------------------------------
bool ActivityFrame::initFrame(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    auto& director = Director::instance();
    director.textures().purge();  // each activity starts with an empty cache
    auto& dispatcher = director.dispatcher();

    // Lambdas, so that both set-up orders below register the same listeners without repeating the
    // code.
    auto addAcceleration = [&] {
        dispatcher.addListener(AccelerationListener::create([this](const Acceleration& a) { onAcceleration(a); }),
                               this);
    };
    auto addTouch = [&] {
        auto* touch = TouchListener::create();
        touch->setSwallowTouches(true);
        touch->onBegan = [this](Touch& t) { return onTouchBegan(t); };
        touch->onMoved = [this](Touch& t) { onTouchMoved(t); };
        touch->onEnded = [this](Touch& t) { onTouchEnded(t); };
        touch->onCancelled = [this](Touch& t) { onTouchCancelled(t); };
        dispatcher.addListener(touch, this);
    };

    // In this order the buttons and the trail's placement are done here, and onEnter adds only the
    // hand pointer. In the other order the trail is made here, but its placement and the buttons
    // wait for onEnter.
    if (config_.chromeAtSetUp) {
        chrome_.addBlackStrip();
        setUpPhysics(world);
        addAcceleration();
        addTouch();
        chrome_.addCelebration();
        chrome_.makeTrail();
        chrome_.placeTrail();
        buildScene();
        chrome_.addButtons();
        return true;
    }

    setUpPhysics(world);
    addAcceleration();
    addTouch();
    nav_.askAdsAtSetUp();
    // Written before buildScene, so a scene that reads this setting while it is being built gets
    // the new value.
    if (config_.writesHandOnScene) director.settings().setInt(keys::kHandOnScene, 2);
    chrome_.addBlackStrip();
    if (config_.adCover) chrome_.addAdCover();
    chrome_.makeTrail();
    buildScene();
    chrome_.addCelebration();
    return true;
}

void ActivityFrame::setUpPhysics(PhysicsWorld* world) {
    physics_ = world;
    // Without a world there is neither a screen edge nor a contact listener, and screenEdge_ stays
    // null.
    if (!world) return;
    // The screen edge: bodies touching it pass through, as every contact is refused.
    const Size visible = Director::instance().visibleSize();
    screenEdge_ = Node::create();
    screenEdge_->setName("screenEdge");
    // The edge box is laid out around its node, so the node goes in the middle: a visible size of
    // 960 by 640 puts it at (480, 320).
    screenEdge_->setPosition(visible.width / 2, visible.height / 2);
    addChild(screenEdge_);
    world->addBody(PhysicsBody::createEdgeBox(visible, PhysicsMaterial{0.1, 0.5, 0.5}, 3), screenEdge_);
    auto* contact = ContactListener::create();
    contact->onBegin = [this](Contact& c) { return onContactBegin(c); };
    contact->onPreSolve = [this](Contact& c) { return onContactPreSolve(c); };
    contact->onPostSolve = [this](Contact& c) { onContactPostSolve(c); };
    Director::instance().dispatcher().addListener(contact, this);
}

void ActivityFrame::onEnter() {
    if (config_.chromeAtSetUp) {
        nav_.askInterstitialOnEnter();
        chrome_.addHandPointer();
    } else {
        chrome_.addButtons();
        chrome_.addHandPointer();
        chrome_.placeTrail();
        nav_.askInterstitialOnEnter();
    }
    // Called after the chrome is added, so those nodes are already children when the base class
    // enters the layer. exit_ is set only afterwards, which is why setInterfaceVisible tests it.
    Layer::onEnter();
    exit_ = openActivityScreen("exit dialog", ActivityScreens::current().exitDialog, this);
}

void ActivityFrame::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    runScript(openingScript());
}

void ActivityFrame::setInterfaceVisible(bool visible) {
    chrome_.setVisible(visible);
    if (exit_) exit_->setVisible(visible);
}

// --- touches ---------------------------------------------------------------------------
Vec2 ActivityFrame::touchPoint(const Touch& touch) const {
    return toNodeSpace(touch.location());
}

// While a tool is held, another finger (a palm, the other hand) is not
// this layer's at all: it neither takes, moves nor lets go.
bool ActivityFrame::onTouchBegan(Touch& touch) {
    // Leaving blocks new touches only; moves and ends do not test it, so a finger already down can
    // still finish its gesture.
    if (nav_.isLeaving() || machine_.isOtherFinger(touch.id)) return false;
    auto& director = Director::instance();
    // The gate is only logged here: the armed steps decide.
    logDebug(" __ " + std::to_string(director.settings().getBool(keys::kTouchState, true) ? 1 : 0) + "  __ e = 0");
    const Vec2 point = touchPoint(touch);
    // Comes before the button test, so a tap on a button moves the trail too.
    chrome_.trailAt(point, true);
    if (nav_.buttonsTouched(point)) return false;
    // Scene hooks receive only a point, so the finger is noted here for code such as beginDrag
    // that needs to know whose touch is being handled. Moves and ends set it again, as another
    // finger may have been handled in between.
    finger_ = touch.id;
    return sceneTouchBegan(point);
}

void ActivityFrame::onTouchMoved(Touch& touch) {
    if (machine_.isOtherFinger(touch.id)) return;
    const Vec2 point = touchPoint(touch);
    chrome_.trailAt(point, false);
    finger_ = touch.id;
    sceneTouchMoved(point);
}

void ActivityFrame::onTouchEnded(Touch& touch) {
    if (machine_.isOtherFinger(touch.id)) return;
    chrome_.stopTrail();
    finger_ = touch.id;
    sceneTouchEnded(touchPoint(touch));
}

void ActivityFrame::onTouchCancelled(Touch& touch) {
    // Takes the same path as a lifted finger, so the scene hook gets its end call and the trail
    // stops.
    onTouchEnded(touch);
}

// --- layouts and lookups ---------------------------------------------------------------------
Timeline* ActivityFrame::loadMainLayout(const std::string& file) {
    Node* root = loadLayout(file);
    Timeline* main = loadTimeline(file);
    root->runAction(main);
    root->setPosition(0, 0);
    addChild(root, 0);
    setLayoutRoot(root);
    registerTimeline("main", main);
    return main;
}

Timeline* ActivityFrame::attachTimeline(const std::string& name, const std::string& nodePath, const std::string& file) {
    Timeline* t = loadTimeline(file);
    if (Node* on = node(nodePath)) on->runAction(t);
    // Parked at frame 0 after being put on its node, so it holds its first pose until something
    // plays it.
    t->gotoFrameAndPause(0);
    registerTimeline(name, t);
    return t;
}

Timeline* ActivityFrame::timeline(const std::string& name) const {
    auto it = timelines_.find(name);
    return it == timelines_.end() ? nullptr : it->second.get();
}

Node* ActivityFrame::findNode(const std::string& path) const {
    if (path == ".") return const_cast<ActivityFrame*>(this);
    // The layout's root is searched first, so a name found both there and elsewhere on the layer
    // means the layout's node.
    Node* found = findByPath(root_, path);
    if (!found) found = findByPath(const_cast<ActivityFrame*>(this), path);
    // A stand-in node() left for a broken layout is not what the layout has.
    return found && !found->isStandIn() ? found : nullptr;
}

Node* ActivityFrame::node(const std::string& path) const {
    if (Node* found = findNode(path)) return found;
    // A broken layout: the path ends in a stand-in hung where it breaks off
    // (requireChild logs it once), so the activity goes on and whatever it
    // keeps of the node lives as long as the layout.
    return walkPath(root_ ? root_ : const_cast<ActivityFrame*>(this), path, [](Node* at, const std::string& part) {
        Node* next = at->findNamed(part);
        return next ? next : at->requireChild(part);
    });
}

void ActivityFrame::praiseCue() {
    // Stops the other effects first; done after playEffect, it would cut off the praise itself.
    // With the default folder, a draw of 4 plays "sounds/expressions/4.mp3".
    stopAllEffect();
    restartCelebration();
    playEffect(config_.praiseVoices + std::to_string(cueRandom(config_.praiseLines)) + ".mp3", false);
}

void ActivityFrame::girlAni() {
    for (const Script& idle : idleScripts()) runner_.repeat(idle);
}
