#include "activities/ActivityFrame.h"

#include <algorithm>

#include "app/Keys.h"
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
#include "promotion/Root.h"
#include "screens/ActivitySequence.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/exitMenu.h"

using namespace engine;

namespace {
const char* const kTrailPlist = "particles/moveParticle.plist";
const char* const kCelebrationPlist = "particles/karaAndFluffy.plist";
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
Vec2 ActivityFrame::touchPoint(const Touch& touch) const {
    return toNodeSpace(touch.location());
}

bool ActivityFrame::onTouchBegan(Touch& touch) {
    if (isAnotherFinger(touch)) return false;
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
    const bool claimed = sceneTouchBegan(point);
    if (!dragging_.empty()) holder_ = touch.id;
    return claimed;
}

void ActivityFrame::onTouchMoved(Touch& touch) {
    if (isAnotherFinger(touch)) return;
    const Vec2 point = touchPoint(touch);
    trail_->setPosition(point);
    sceneTouchMoved(point);
}

void ActivityFrame::onTouchEnded(Touch& touch) {
    if (isAnotherFinger(touch)) return;
    trail_->stop();
    sceneTouchEnded(touchPoint(touch));
}

void ActivityFrame::onTouchCancelled(Touch& touch) {
    if (isAnotherFinger(touch)) return;
    onTouchEnded(touch);
    if (!config_.physics) trail_->stop();
}

// --- the rows ---------------------------------------------------------------------------
struct ActivityFrame::Taker {
    const StepRow* row;
    int item;  // 0 for a plain row, 1, 2, ... for the items of a counted one

    const CountedItem* counted() const { return item > 0 ? &row->items[static_cast<std::size_t>(item - 1)] : nullptr; }
    const std::string& nodePath() const {
        const CountedItem* c = counted();
        return c && !c->node.empty() ? c->node : row->node;
    }
    Vec2 home() const { return counted() ? counted()->home : row->home; }
};

std::vector<ActivityFrame::Taker> ActivityFrame::takersOf(const StepRow& row) const {
    std::vector<Taker> takers;
    if (!row.isCounted()) return {Taker{&row, 0}};
    for (std::size_t i = 1; i <= row.items.size(); ++i) takers.push_back(Taker{&row, static_cast<int>(i)});
    return takers;
}

int ActivityFrame::countOf(int step) const {
    auto it = counts_.find(step);
    return it == counts_.end() ? 0 : it->second;
}

bool ActivityFrame::hits(const Taker& t, Vec2 point) const {
    Node* target = node(t.nodePath());
    if (!target) return false;
    if (t.row->panel.empty()) return target->worldBoundingBox().contains(point);
    return hitsOnPanel(target, node(t.row->panel), point);
}

bool ActivityFrame::hitsOnPanel(const Node* button, const Node* panel, Vec2 point) const {
    return button && panel && button->boundingBox().contains(panel->toNodeSpace(toWorldSpace(point)));
}

Node* ActivityFrame::heldNode(const Taker& t) const {
    return node(t.row->held.empty() ? t.nodePath() : t.row->held);
}

Node* ActivityFrame::runOnNode(const StepRow& row, Node* byDefault) const {
    if (row.runOn.empty()) return byDefault;
    Node* on = node(row.runOn);
    return on ? on : byDefault;
}

Script ActivityFrame::successScript(const Taker& t) {
    const CountedItem* item = t.counted();
    if (!item) return t.row->isTap() ? t.row->onTap : t.row->onDrop;
    int& count = counts_[t.row->step];
    const bool last = ++count >= static_cast<int>(t.row->items.size());
    if (last) count = 0;
    return item->onDone + (last ? t.row->onLast : t.row->onEach);
}

bool ActivityFrame::sceneTouchBegan(Vec2 point) {
    for (const StepRow& row : steps()) {
        for (const Taker& t : takersOf(row)) {
            if (!isArmed(row.step, t.item) || !hits(t, point)) continue;
            take(t);
            if (row.outcome == StepRow::Outcome::Claim) return true;
            if (row.outcome == StepRow::Outcome::Refuse) return false;
            break;  // one item of a counted row per touch
        }
    }
    if (config_.trailAgainAfterRows) {
        trail_->setPosition(point);
        trail_->restart();
    }
    return true;
}

void ActivityFrame::take(const Taker& t) {
    const StepRow& row = *t.row;
    if (!row.sound.empty()) playEffect(row.sound, false);
    if (!row.isTap()) {
        cancelFlightHome(t);
        dragging_.insert({row.step, t.item});
        runScript(t.counted() ? row.onGrab + t.counted()->onGrab : row.onGrab);
        return;
    }
    if (row.disarms) disarmStep(row.step, t.item);
    if (row.hand == StepRow::Hand::Hide) hideHandPointer();
    if (row.hand == StepRow::Hand::Show) cueHand(true);
    if (row.celebrates) restartCelebration();
    runScript(successScript(t), runOnNode(row, this));
}

void ActivityFrame::beginDrag(int step, int item) {
    for (const StepRow& row : steps())
        if (row.step == step && !row.isTap()) dragging_.insert({step, item});
}

void ActivityFrame::sceneTouchMoved(Vec2 point) {
    for (const StepRow& row : steps()) {
        if (row.isTap()) continue;
        for (const Taker& t : takersOf(row))
            if (isArmed(row.step, t.item) && isDragging(row.step, t.item)) dragMove(t, point);
    }
}

void ActivityFrame::dragMove(const Taker& t, Vec2 point) {
    const StepRow& row = *t.row;
    Node* tool = heldNode(t);
    Node* zone = node(row.zone);  // looked up again on every move
    if (!tool || !zone) return;
    moveTo(tool, point);
    trail_->stop();
    if (row.gesture == StepRow::Gesture::Rub) {
        rubMove(t, tool, zone);
        return;
    }
    if (!tool->worldBoundingBox().intersects(zone->worldBoundingBox())) return;
    hideHandPointer();
    dragging_.erase({row.step, t.item});
    disarmStep(row.step, t.item);
    runScript(successScript(t), runOnNode(row, tool));
}

void ActivityFrame::rubMove(const Taker& t, Node* tool, Node* zone) {
    const StepRow& row = *t.row;
    Node* bar = node(config_.rubBar);
    Node* fill = bar ? bar->findNamed(config_.rubFill) : nullptr;
    auto* emitter = row.emitter.empty() ? nullptr : dynamic_cast<ParticleSystem*>(node(row.emitter));
    RubValues values;
    values.sound = row.rub.sound;
    values.fillStep = row.rub.fillStep;
    values.onContact = [this, &row, emitter] {
        hideHandPointer();
        if (emitter && !emitter->isActive()) emitter->restart();
        runNow(row.rub.onContact);
    };
    values.onStep = [this, &row] { runNow(row.rub.onStep); };
    values.onComplete = [this, &row] {
        runNow(row.rub.onFinal);
        restartCelebration();
    };
    if (rub_.move(*this, values, tool, zone, bar, fill) != RubTask::Outcome::Completed) return;
    if (emitter) emitter->stop();
    dragging_.erase({row.step, t.item});
    disarmStep(row.step, t.item);
    flyThen(tool, row.doneHome.value_or(t.home()), row.flight, row.onRubDone);
}

void ActivityFrame::sceneTouchEnded(Vec2) {
    for (const StepRow& row : steps()) {
        if (row.isTap()) continue;
        for (const Taker& t : takersOf(row))
            if (isDragging(row.step, t.item)) release(t);
    }
}

void ActivityFrame::release(const Taker& t) {
    const StepRow& row = *t.row;
    dragging_.erase({row.step, t.item});
    rub_.release();
    disableSceneTouch();
    hideHandPointer();
    stopAllEffect();
    if (!row.emitter.empty())
        if (auto* emitter = dynamic_cast<ParticleSystem*>(node(row.emitter))) emitter->stop();
    runNow(row.onLetGo);
    Node* tool = heldNode(t);
    if (!tool) return;
    Script back = t.counted() ? t.counted()->onHome + row.onHome : row.onHome;
    back.push_back(cue::gateOpen());
    // The home script runs only if the tool was not taken again on its way.
    const std::pair<int, int> key{row.step, t.item};
    const int trip = ++flightTrips_;
    Node* on = row.homeOnLayer ? nullptr : tool;
    const Script arrived{cue::run([this, key, trip, back, on] {
        auto it = flightsHome_.find(key);
        if (it == flightsHome_.end() || it->second.trip != trip) return;
        flightsHome_.erase(it);
        runScript(back, on);
    })};
    if (row.homeOnLayer) {
        flightsHome_[key] = {flyThen(tool, t.home(), row.flight, {}), trip};
        runScript(Script{cue::wait(row.flight)} + arrived);
    } else {
        flightsHome_[key] = {flyThen(tool, t.home(), row.flight, arrived), trip};
    }
}

void ActivityFrame::cancelFlightHome(const Taker& t) {
    auto it = flightsHome_.find({t.row->step, t.item});
    if (it == flightsHome_.end()) return;
    if (Node* tool = heldNode(t)) tool->stopAction(it->second.flight.get());
    flightsHome_.erase(it);
    enableSceneTouch();  // what the cancelled home script would have done last
}

Action* ActivityFrame::flyThen(Node* tool, Vec2 to, double seconds, const Script& script) {
    if (Node* parent = tool->parent()) to = parent->toNodeSpace(toWorldSpace(to));
    std::vector<Action*> actions{MoveTo::create(seconds, to)};
    runner_.append(script, actions);
    Action* flight = seq(actions);
    tool->runAction(flight);
    return flight;
}

void ActivityFrame::moveTo(Node* node, Vec2 point) {
    Node* parent = node->parent();
    node->setPosition(parent ? parent->toNodeSpace(point) : point);
}

void ActivityFrame::cueArm(int step, int item, bool on) {
    if (on)
        armStep(step, item);
    else
        disarmStep(step, item);
}

void ActivityFrame::cueHand(bool visible) {
    if (hand_) hand_->setVisible(visible);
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

void ActivityFrame::hideHandPointer() {
    if (hand_) hand_->setVisible(false);
}

void ActivityFrame::restartCelebration() {
    if (celebration_) celebration_->restart();
}

void ActivityFrame::praiseCue() {
    stopAllEffect();
    restartCelebration();
    playEffect(config_.praiseVoices + std::to_string(cueRandom(config_.praiseLines)) + ".mp3", false);
}

std::vector<Script> ActivityFrame::sceneScripts() {
    std::vector<Script> scripts{openingScript()};
    for (Script& idle : idleScripts()) scripts.push_back(std::move(idle));
    return scripts;
}

void ActivityFrame::girlAni() {
    for (const Script& idle : idleScripts()) runner_.repeat(idle);
}

// --- leaving --------------------------------------------------------------------------------
void ActivityFrame::homeAction() {
    auto& director = Director::instance();
    director.dispatcher().removeAllListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelectionSound, false);
    silenceEffects();
    runner_.halt();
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
    silenceEffects();
    runner_.halt();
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
    beforeEnding();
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
