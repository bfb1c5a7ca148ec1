#include "activities/ActivityFrame.h"

#include <cstdlib>

#include "app/Keys.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"
#include "promotion/Root.h"
#include "screens/ActivitySequence.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/exitMenu.h"

using namespace engine;

namespace {
const char* const kTrailPlist = "particles/moveParticle.plist";
const char* const kCelebrationPlist = "particles/karaAndFluffy.plist";
const char* const kSelectionSound = "sounds/selection.mp3";
constexpr Vec2 kCentre{480, 320};
}  // namespace

// --- set-up ---------------------------------------------------------------------------
bool ActivityFrame::initFrame(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    auto& director = Director::instance();
    director.textures().purge();  // each activity starts with an empty cache
    auto& dispatcher = director.dispatcher();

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
    auto addCelebration = [&] {
        celebration_ = ParticleSystem::create(kCelebrationPlist);
        celebration_->setPosition(kCentre);
        addChild(celebration_, 5);
        celebration_->stop();
    };

    black_ = Sprite::create("black11.png");
    black_->setAnchor({0, 1});
    black_->setPosition(0, 640);

    if (config_.physics) {
        addChild(black_, 9);
        setPhyWorld(world);
        auto* contact = ContactListener::create();
        contact->onBegin = [this](Contact& c) { return onContactBegin(c); };
        contact->onPreSolve = [this](Contact& c) { return onContactPreSolve(c); };
        contact->onPostSolve = [this](Contact& c) { onContactPostSolve(c); };
        dispatcher.addListener(contact, this);
        addAcceleration();
        addTouch();
        addCelebration();
        trail_ = ParticleSystem::create(kTrailPlist);
        trail_->setPosition(kCentre);
        addChild(trail_, 6);
        trail_->stop();
        buildScene();
        createButtons();
        return true;
    }

    addAcceleration();
    addTouch();
    if (config_.loadsAdsInInit) Root::getInstance()->loadAds(2);
    if (config_.writesHandOnScene) director.settings().setInt(keys::kHandOnScene, 2);
    addChild(black_, 9);
    if (config_.adCover) {
        adCover_ = Sprite::create("adBg.png");
        adCover_->setAnchor({0, 0});
        adCover_->setPosition(0, 0);
        adCover_->setScale(1.0);
        addChild(adCover_, 19);
        adCover_->setVisible(false);
    }
    trail_ = ParticleSystem::create(kTrailPlist);
    trailKeep_ = trail_;
    buildScene();
    addCelebration();
    return true;
}

void ActivityFrame::setPhyWorld(PhysicsWorld* world) {
    physics_ = world;
    if (!world) return;
    // The screen edge: bodies touching it pass through, as every contact is refused.
    const Size visible = Director::instance().visibleSize();
    screenEdge_ = Node::create();
    screenEdge_->setName("screenEdge");
    screenEdge_->setPosition(visible.width / 2, visible.height / 2);
    addChild(screenEdge_);
    world->addBody(PhysicsBody::createEdgeBox(visible, PhysicsMaterial{0.1, 0.5, 0.5}, 3), screenEdge_);
}

void ActivityFrame::createButtons() {
    home_ = Sprite::create("home.png");
    home_->setName("home");
    home_->setPosition(30, 160);
    addChild(home_, 1);
    addSoundButton(30, 34, this);
    next_ = Sprite::create("next.png");
    next_->setName("next");
    next_->setPosition(config_.nextPosition);
    next_->setScale(config_.nextScale);
    addChild(next_, 1);
    if (config_.cameraButton) {
        camera_ = Sprite::create("camera.png");
        camera_->setName("camera");
        camera_->setPosition(30, 97);
        camera_->setScale(1.0);
        addChild(camera_, 1);
    }
}

void ActivityFrame::createHandPointer() {
    hand_ = Sprite::create("hand-XS.png");
    hand_->setName("handPointer");
    if (config_.physics) {
        shakeNodeEase(hand_, 0, -5, 0.5);
        hand_->setVisible(false);
        addChild(hand_, 7);
        return;
    }
    hand_->setPosition(config_.handPosition);
    addChild(hand_, 1);
    shakeNode(hand_, 2, -5, 0.2);
    hand_->setVisible(false);
}

void ActivityFrame::placeTrail() {
    trail_->setPosition(kCentre);
    addChild(trail_, 6);
    trail_->stop();
    trailKeep_ = nullptr;
}

void ActivityFrame::onEnter() {
    const bool interOnEnter = config_.interstitial == FrameConfig::Interstitial::OnEnter;
    if (config_.physics) {
        if (interOnEnter) loadInterAd(this, nullptr);
        createHandPointer();
    } else {
        createButtons();
        createHandPointer();
        placeTrail();
        if (interOnEnter) loadInterAd(this, nullptr);
    }
    Layer::onEnter();
    exit_ = exitMenu::createExitMenu(nullptr, this);
    if (exit_) {
        exit_->setGlobalZ(10);
        addChild(exit_, 30);
    }
}

void ActivityFrame::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    runScript(openingScript());
}

// --- touches ---------------------------------------------------------------------------
Vec2 ActivityFrame::touchPoint(const Touch& touch) const { return toNodeSpace(touch.location()); }

bool ActivityFrame::onTouchBegan(Touch& touch) {
    auto& director = Director::instance();
    // The gate is only logged here: the armed steps decide.
    logDebug(" __ " + std::to_string(director.settings().getBool(keys::kTouchState, true) ? 1 : 0) + "  __ e = 0");
    const Vec2 point = touchPoint(touch);
    trail_->setPosition(point);
    trail_->restart();
    if (home_ && home_->boundingBox().contains(point)) {
        if (config_.interstitial == FrameConfig::Interstitial::OnHomeTap) loadInterAd(this, nullptr);
        runAction(seq({wait(0.5), call([this] { homeAction(); })}));
    }
    if (next_ && next_->boundingBox().contains(point)) {
        nextAction();
        return false;
    }
    return sceneTouchBegan(point);
}

void ActivityFrame::onTouchMoved(Touch& touch) {
    const Vec2 point = touchPoint(touch);
    trail_->setPosition(point);
    sceneTouchMoved(point);
}

void ActivityFrame::onTouchEnded(Touch& touch) {
    trail_->stop();
    sceneTouchEnded(touchPoint(touch));
}

void ActivityFrame::onTouchCancelled(Touch& touch) {
    onTouchEnded(touch);
    if (!config_.physics) trail_->stop();
}

// --- the rows ---------------------------------------------------------------------------
bool ActivityFrame::sceneTouchBegan(Vec2 point) {
    for (const StepRow& row : steps()) {
        if (!isArmed(row.step)) continue;
        Node* target = node(row.node);
        if (!target || !target->worldBoundingBox().contains(point)) continue;
        playEffect(kSelectionSound, false);
        if (row.gesture == StepRow::Gesture::Tap) {
            disarm(row.step);
            hideHand();
            celebrate();
            runNow(row.atOnce);
            runScript(row.script);
        } else {
            setDragging(row.step, true);
            runNow(row.atOnce);
        }
    }
    return true;
}

void ActivityFrame::sceneTouchMoved(Vec2 point) {
    for (const StepRow& row : steps()) {
        if (row.gesture == StepRow::Gesture::Tap || !isArmed(row.step) || !isDragging(row.step)) continue;
        Node* tool = heldNode(row);
        Node* zone = node(row.zone);
        if (!tool || !zone) continue;
        moveTo(tool, point);
        trail_->stop();
        if (row.gesture == StepRow::Gesture::Rub) {
            rubMove(row, tool, zone);
            continue;
        }
        if (!tool->worldBoundingBox().intersects(zone->worldBoundingBox())) continue;
        hideHand();
        setDragging(row.step, false);
        disarm(row.step);
        runScript(row.onDrop, tool);
    }
}

void ActivityFrame::rubMove(const StepRow& row, Node* tool, Node* zone) {
    Node* bar = node(config_.rubBar);
    Node* fill = bar ? bar->findNamed(config_.rubFill) : nullptr;
    RubValues values;
    values.sound = row.rub.sound;
    values.fillStep = row.rub.fillStep;
    values.onContact = [this, &row] {
        hideHand();
        runNow(row.rub.onContact);
    };
    values.onStep = [this, &row] { runNow(row.rub.onStep); };
    values.onComplete = [this, &row] {
        runNow(row.rub.onDone);
        celebrate();
    };
    if (rub_.move(*this, values, tool, zone, bar, fill) != RubTask::Outcome::Completed) return;
    setDragging(row.step, false);
    disarm(row.step);
    flyThen(tool, row.home, row.onDrop);
}

void ActivityFrame::sceneTouchEnded(Vec2) {
    for (const StepRow& row : steps()) {
        if (row.gesture == StepRow::Gesture::Tap || !isDragging(row.step)) continue;
        setDragging(row.step, false);
        rub_.release();
        disableSceneTouch();
        hideHand();
        stopAllEffect();
        flyHome(row);
    }
}

void ActivityFrame::flyHome(const StepRow& row) {
    Node* tool = heldNode(row);
    if (!tool) return;
    Script back{cue::wait(0.2)};
    back.insert(back.end(), row.onRelease.begin(), row.onRelease.end());
    back.push_back(cue::run([](ActivityFrame& f) { f.enableSceneTouch(); }));
    flyThen(tool, row.home, back);
}

void ActivityFrame::flyThen(Node* tool, Vec2 home, const Script& script) {
    if (Node* parent = tool->parent()) home = parent->toNodeSpace(toWorldSpace(home));
    std::vector<Action*> actions{MoveTo::create(0.2, home)};
    appendActions(script, actions);
    tool->runAction(seq(actions));
}

void ActivityFrame::moveTo(Node* node, Vec2 point) {
    Node* parent = node->parent();
    node->setPosition(parent ? parent->toNodeSpace(point) : point);
}

// --- scripts ------------------------------------------------------------------------------
void ActivityFrame::appendActions(const Script& script, std::vector<Action*>& actions) {
    for (const Cue& c : script) {
        if (c.seconds >= 0) {
            actions.push_back(wait(c.seconds));
        } else {
            auto act = c.act;
            actions.push_back(call([this, act] { act(*this); }));
        }
    }
}

void ActivityFrame::runScript(const Script& script, Node* on) {
    if (script.empty()) return;
    std::vector<Action*> actions;
    appendActions(script, actions);
    (on ? on : this)->runAction(seq(actions));
}

void ActivityFrame::runNow(const Script& script) {
    for (const Cue& c : script)
        if (c.act) c.act(*this);
}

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

Timeline* ActivityFrame::timeline(const std::string& role) const {
    auto it = timelines_.find(role);
    return it == timelines_.end() ? nullptr : it->second;
}

Node* ActivityFrame::node(const std::string& name) const {
    if (!root_) return nullptr;
    Node* found = root_->findNamed(name);
    if (!found) logAssetProblem("activity " + std::to_string(config_.number) + " has no node \"" + name + "\"");
    return found;
}

void ActivityFrame::showHandAt(Vec2 position) {
    if (!hand_) return;
    // The nudge moves relative to where it starts, so it starts again here.
    hand_->stopAllActions();
    hand_->setPosition(position);
    if (config_.physics)
        shakeNodeEase(hand_, 0, -5, 0.5);
    else
        shakeNode(hand_, 2, -5, 0.2);
    hand_->setVisible(true);
}

void ActivityFrame::hideHand() {
    if (hand_) hand_->setVisible(false);
}

void ActivityFrame::celebrate() {
    if (celebration_) celebration_->restart();
}

void ActivityFrame::praiseCue() {
    stopAllEffect();
    celebrate();
    playEffect("sounds/expressions/" + std::to_string(std::rand() % 9) + ".mp3", false);
}

void ActivityFrame::girlAni() {
    for (const Script& idle : idleScripts()) {
        std::vector<Action*> actions;
        appendActions(idle, actions);
        runAction(forever(seq(actions)));
    }
}

// --- leaving --------------------------------------------------------------------------------
void ActivityFrame::homeAction() {
    auto& director = Director::instance();
    director.dispatcher().removeAllListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelectionSound, false);
    director.settings().setInt(keys::kHandPointerPosition, config_.homeHandPointerPosition);
    if (config_.homeWithInterScene)
        runWithInterScene(MainMenu::createScene());
    else
        runScene(MainMenu::createScene());
}

void ActivityFrame::nextAction() {
    const int target = config_.number + 1;
    if (!hasActivityScene(target)) {
        // Nothing to go to yet: the scene stays as it is.
        log(LogLevel::Info, "activity", "no activity " + std::to_string(target) + " to go to");
        return;
    }
    Director::instance().dispatcher().removeAllListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelectionSound, false);
    runScene(createActivityScene(target));
}

void ActivityFrame::showInterAd() {
    if (Director::instance().settings().getInt(keys::kInterAdLoaded, 0) != 1) return;
    runAction(seq({
        call([this] {
            if (adCover_) adCover_->setVisible(true);
            disableSceneTouch();
        }),
        wait(1.8),
        call([this] {
            if (adCover_) adCover_->setVisible(false);
            enableSceneTouch();
            loadInterAd(this, nullptr);
        }),
    }));
}

void ActivityFrame::endWithPopup() {
    playEffect("sounds/star-particles-2.mp3", false);
    playEffect("sounds/congratulation.mp3", false);
    LevelUp* popup = LevelUp::createLevelUp(nullptr, this, config_.number);
    if (popup) {
        addChild(popup, 32);
        popup->showLevel();
    }
    if (next_) next_->setScale(0);
    if (home_) home_->setScale(0);
    hideSoundBtn();
}
