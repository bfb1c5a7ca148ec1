#pragma once
// The frame all six activities share, as wiring: its chrome (FrameChrome:
// the buttons, the hand pointer, the trail and celebration particles), the
// fingers' state machine (StepMachine) fed with the touches and hit tests of
// the rows, the effects that machine answers performed on the scene, the
// exit dialog, the idle animation, and its navigation (FrameNavigation:
// home and next, the ad asks, the ending with the level-complete popup).
// An activity configures
// it with a FrameConfig, builds its layouts, and describes its steps as rows
// and scripts (StepRow, Script).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "activities/FrameChrome.h"
#include "activities/FrameNavigation.h"
#include "activities/RubTask.h"
#include "activities/Script.h"
#include "activities/ScriptRunner.h"
#include "activities/StepMachine.h"
#include "activities/StepRow.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Contact.h"
#include "engine/events/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "promotion/loadAd.h"

namespace engine {
class Action;
class ParticleSystem;
class PhysicsWorld;
class Sprite;
}  // namespace engine

struct FrameConfig {
    enum class Interstitial { None, OnEnter, OnHomeTap, DuringPlay };
    // How the hand pointer nudges: a quick shake where it stands, or an eased
    // bob above the scene's tools (activities 3, 4, 5).
    enum class HandNudge { Shake, Ease };
    int number = 1;
    // The buttons and the trail are made in set-up, after the scene, rather
    // than when the layer enters (activities 3, 4, 5); the strip comes first.
    bool chromeAtSetUp = false;
    HandNudge handNudge = HandNudge::Shake;
    bool loadsAdsInInit = false;     // Root::loadAds(2) during set-up (activity 1)
    bool writesHandOnScene = false;  // "handOnScene" = 2
    bool adCover = false;            // the check-up's ad cover
    engine::Vec2 nextPosition{30, 97};
    double nextScale = 1.0;
    bool cameraButton = false;  // activity 6
    engine::Vec2 handPosition{120, 540};
    Interstitial interstitial = Interstitial::None;
    int homeHandPointerPosition = 2;
    bool homeWithInterScene = false;
    bool endsWithPopup = true;
    // The progress bar of the rub steps, and its fill (a child of the bar).
    std::string rubBar = "bar";
    std::string rubFill = "inner";
    // The praise cue's voice: one of `praiseLines` numbered lines of this folder.
    std::string praiseVoices = "sounds/expressions/";
    int praiseLines = 9;
    // After the rows, a touch-began that no row claimed starts the trail
    // again at the touch (activities 3, 4, 5 do).
    bool trailAgainAfterRows = false;
};

class ActivityFrame : public engine::Layer, public loadAd, public CueStage {
public:
    // --- steps: plain steps are item 0; the items of a counted step are 1, 2, ... -------
    void armStep(int step, int item = 0) { cueArm(step, item, true); }
    void disarmStep(int step, int item = 0) { cueArm(step, item, false); }
    bool isArmed(int step, int item = 0) const { return machine_.isArmed(step, item); }
    // Successes of a counted step so far (back to 0 once the count is complete).
    int countOf(int step) const { return machine_.countOf(step); }

    // --- used by cues and by scenes -------------------------------------------------
    void showHandAt(engine::Vec2 position) { chrome_.showHandAt(position); }
    void restartCelebration() { chrome_.restartCelebration(); }
    void showInterAd() { nav_.showInterAd(); }
    void girlAni();
    engine::Timeline* timeline(const std::string& name) const;
    // A node by path ("working2/baby1"): first below the main layout's root,
    // then anywhere on the layer; "." is the layer. When there is none it
    // logs once and answers a hidden stand-in in the layout, never nullptr.
    engine::Node* node(const std::string& path) const;
    // The node the layout has there, or nullptr (no log line, no stand-in).
    engine::Node* findNode(const std::string& path) const;
    // Cues before the first wait at once, the rest on `on` (the layer by default).
    void runScript(const Script& script, engine::Node* on = nullptr) { runner_.run(script, on); }
    // The cues of a script, waits skipped, here and now.
    void runNow(const Script& script) { runner_.runNow(script); }
    // Puts a drag row's tool in the finger of the touch being handled, as if
    // the finger had taken it (a pick from a panel hands it a floating item).
    void beginDrag(int step, int item = 0);
    // The frame's buttons, the sound button, the trail and the exit dialog,
    // hidden or shown again (a photo of the scene alone).
    virtual void setInterfaceVisible(bool visible);

    // --- the frame's members, for scenes ------------------------------------------
    engine::Sprite* cameraButton() const { return chrome_.camera(); }
    engine::Sprite* handPointer() const { return chrome_.hand(); }
    engine::ParticleSystem* trail() const { return chrome_.trail(); }
    engine::ParticleSystem* celebration() const { return chrome_.celebration(); }
    engine::Sprite* adCover() const { return chrome_.adCover(); }
    // The exit dialog (the screens' exitMenu), once the frame has entered.
    engine::Node* exitDialog() const { return exit_; }
    const FrameConfig& config() const { return config_; }
    // The rows of the steps the child can take now.
    virtual const std::vector<StepRow>& steps() const { return rows_; }
    // Every table of rows the scene can show (steps() shows one of them at a
    // time): what the asset check walks, with the opening and idle scripts.
    virtual std::vector<const std::vector<StepRow>*> stepTables() const { return {&steps()}; }

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onTouchCancelled(engine::Touch& touch);
    void onAcceleration(const engine::Acceleration&) {}
    bool onContactBegin(engine::Contact&) { return false; }
    bool onContactPreSolve(engine::Contact&) { return false; }
    void onContactPostSolve(engine::Contact&) {}

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // --- the stage the cues act on -------------------------------------------------
    engine::Node* stageNode() override { return this; }
    engine::Node* cueNode(const std::string& path) override { return node(path); }
    engine::Timeline* cueTimeline(const std::string& name) override { return timeline(name); }
    Music& cueMusic() override { return *this; }
    void cuePraise() override { praiseCue(); }
    void cueCelebrate() override { restartCelebration(); }
    void cueArm(int step, int item, bool on) override;
    void cueHand(bool visible) override { chrome_.setHandVisible(visible); }
    void cueHandAt(engine::Vec2 position) override { showHandAt(position); }
    void cueIdle() override { girlAni(); }
    void cueEnding() override { nav_.endWithPopup(); }

protected:
    explicit ActivityFrame(FrameConfig config) : config_(std::move(config)) {
        nav_.setBeforeEnding([this] { beforeEnding(); });
    }
    // The frame's set-up, calling buildScene where the scene's layouts go; a
    // physics world gets a screen edge and the contact listener.
    bool initFrame(engine::PhysicsWorld* world = nullptr);

    // What each activity adds.
    virtual void buildScene() = 0;
    virtual Script openingScript() = 0;
    // One script per idle character, each repeated forever by girlAni.
    virtual std::vector<Script> idleScripts() { return {}; }
    // Runs first in the ending (the play activity asks the ad bridge here).
    virtual void beforeEnding() {}
    // Hooks for steps that rows cannot describe; the default runs the rows.
    virtual bool sceneTouchBegan(engine::Vec2 point);
    virtual void sceneTouchMoved(engine::Vec2 point);
    virtual void sceneTouchEnded(engine::Vec2 point);

    // The rows of steps(), set once while the scene is built.
    void setSteps(std::vector<StepRow> rows) { rows_ = std::move(rows); }
    void registerTimeline(const std::string& name, engine::Timeline* timeline) { timelines_[name] = timeline; }
    // A timeline file run on a node of the layout, shown at frame 0 and paused,
    // registered under `name`.
    engine::Timeline* attachTimeline(const std::string& name, const std::string& nodePath, const std::string& file);
    void setLayoutRoot(engine::Node* root) { root_ = root; }
    // The activity's main layout: its tree at the origin, z 0, with its own
    // timeline running on it as the "main" timeline, which it returns.
    engine::Timeline* loadMainLayout(const std::string& file);
    engine::Node* layoutRoot() const { return root_; }
    // Moves a node so its position is the design-space point.
    static void moveTo(engine::Node* node, engine::Vec2 point);
    // A button on a panel: the touch (in the layer's space) taken into the
    // panel's space against the button's box there.
    bool hitsOnPanel(const engine::Node* button, const engine::Node* panel, engine::Vec2 point) const;

private:
    // Tests read the fingers, the buttons, the physics, the rub task, the
    // scripts and the timelines through it; no scene needs them.
    friend class FrameProbe;
    void praiseCue();
    using Target = StepMachine::Target;
    using Effect = StepMachine::Effect;
    StepMachine& fingers();
    void perform(const Effect& e, engine::Vec2 point = {});
    void perform(const StepMachine::Effects& effects, engine::Vec2 point = {});
    bool hits(const Target& t, engine::Vec2 point) const;
    void tapRow(const Effect& e);
    void grabTool(const Effect& e);
    void follow(const Target& t, engine::Vec2 point);
    void rubMove(const Target& t, engine::Node* tool, engine::Node* zone);
    void succeed(const Effect& e);
    void letGo(const Effect& e);
    void landHome(const Effect& e);
    void startHint(const Target& t);
    void stopHint(const Target& t);
    Script successScript(const Target& t, bool last) const;
    engine::Node* heldNode(const Target& t) const;
    engine::Node* runOnNode(const StepRow& row, engine::Node* byDefault) const;
    // Moves a tool in `seconds` to a design-space point, then runs the script
    // on it; answers the flight, so a grab can stop it.
    engine::Action* flyThen(engine::Node* tool, engine::Vec2 to, double seconds, const Script& script);
    // A call on the layer after `seconds` (the layer's actions stop only when
    // it leaves, so a cue that stops a tool's actions cannot lose it).
    void after(double seconds, std::function<void()> fn);

    void setUpPhysics(engine::PhysicsWorld* world);
    engine::Vec2 touchPoint(const engine::Touch& touch) const;

    FrameConfig config_;
    FrameChrome chrome_{*this, *this, config_};
    ScriptRunner runner_{*this};
    StepMachine machine_;
    FrameNavigation nav_{*this, *this, chrome_, machine_, runner_, config_};
    std::vector<StepRow> rows_;
    int finger_ = 0;  // the finger of the touch being handled
    // Tools flying home after a let-go, by (step, item), so a grab can stop the flight.
    std::map<std::pair<int, int>, engine::RefPtr<engine::Action>> flightsHome_;
    // Held, so a cue that stops every action of a timeline's node leaves
    // the name pointing at a paused timeline rather than at freed memory.
    std::map<std::string, engine::RefPtr<engine::Timeline>> timelines_;
    RubTask rub_;
    engine::Node* root_ = nullptr;
    engine::Node* exit_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Node* screenEdge_ = nullptr;
};

// The factories every activity has: `create` allocates the layer and runs its
// init (nothing when init fails); `createScene` puts it in a plain scene.
template <class Activity>
Activity* createActivityLayer() {
    return engine::makeAutoreleased<Activity>();
}

template <class Activity>
engine::Scene* createPlainActivityScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = createActivityLayer<Activity>()) scene->addChild(layer);
    return scene;
}

// The physics activities (3, 4, 5): the scene steps a physics world, and the
// layer is made with it (its `init(engine::PhysicsWorld*)` passes it to initFrame).
template <class Activity>
Activity* createPhysicsActivityLayer(engine::PhysicsWorld* world) {
    return engine::makeAutoreleased<Activity>(world);
}

template <class Activity>
engine::PhysicsScene* createPhysicsActivityScene() {
    engine::PhysicsScene* scene = engine::PhysicsScene::create();
    if (auto* layer = createPhysicsActivityLayer<Activity>(scene->physicsWorld())) scene->addChild(layer);
    return scene;
}
