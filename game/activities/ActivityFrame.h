#pragma once
// The frame all six activities share: the buttons at the left edge, the
// hand pointer, the finger trail and celebration particles, the black strip,
// the exit dialog, the interstitial hook, the idle animation, the touch
// prologue, home and next, and the ending with the level-complete popup.
// An activity configures it with a FrameConfig, builds its layouts, and
// describes its steps as rows and scripts (StepRow, Script).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "activities/RubTask.h"
#include "activities/Script.h"
#include "activities/ScriptRunner.h"
#include "activities/StepRow.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Contact.h"
#include "engine/events/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "screens/loadAd.h"

namespace engine {
class Action;
class ParticleSystem;
class PhysicsWorld;
class Sprite;
}  // namespace engine
class exitMenu;

struct FrameConfig {
    enum class Interstitial { None, OnEnter, OnHomeTap, DuringPlay };
    int number = 1;
    bool physics = false;            // activities 3, 4, 5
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
    void armStep(int step, int item = 0) { armed_.insert({step, item}); }
    void disarmStep(int step, int item = 0) { armed_.erase({step, item}); }
    bool isArmed(int step, int item = 0) const { return armed_.count({step, item}) > 0; }
    bool isDragging(int step, int item = 0) const { return dragging_.count({step, item}) > 0; }
    // Successes of a counted step so far (back to 0 once the count is complete).
    int countOf(int step) const;

    // --- used by cues and by scenes -------------------------------------------------
    void praiseCue();
    void showHandAt(engine::Vec2 position);
    void hideHandPointer();
    void restartCelebration();
    void endWithPopup();
    void showInterAd();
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
    ScriptRunner& runner() { return runner_; }
    // Starts a drag row's drag as if its node had been touched (a pick from
    // a panel hands the finger a floating item).
    void beginDrag(int step, int item = 0);

    // --- the frame's members, for scenes and tests --------------------------------
    engine::Sprite* homeButton() const { return home_; }
    engine::Sprite* nextButton() const { return next_; }
    engine::Sprite* cameraButton() const { return camera_; }
    engine::Sprite* handPointer() const { return hand_; }
    engine::ParticleSystem* trail() const { return trail_; }
    engine::ParticleSystem* celebration() const { return celebration_; }
    engine::Sprite* adCover() const { return adCover_; }
    exitMenu* exitDialog() const { return exit_; }
    engine::PhysicsWorld* physicsWorld() const { return physics_; }
    engine::Node* screenEdge() const { return screenEdge_; }
    const FrameConfig& config() const { return config_; }
    const RubTask& rubTask() const { return rub_; }
    // The rows of the steps the child can take now.
    virtual const std::vector<StepRow>& steps() const { return rows_; }
    // Every table of rows the scene can show (steps() shows one of them at a
    // time), and its opening and idle scripts: what the asset check walks.
    virtual std::vector<const std::vector<StepRow>*> stepTables() const { return {&steps()}; }
    std::vector<Script> sceneScripts();
    // Every timeline the scene registered, by name (the asset check reads them).
    const std::map<std::string, engine::RefPtr<engine::Timeline>>& timelines() const { return timelines_; }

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
    void cueHand(bool visible) override;
    void cueHandAt(engine::Vec2 position) override { showHandAt(position); }
    void cueIdle() override { girlAni(); }
    void cueEnding() override { endWithPopup(); }

protected:
    explicit ActivityFrame(FrameConfig config) : config_(std::move(config)) {}
    // The frame's set-up, calling buildScene where the scene's layouts go.
    bool initFrame(engine::PhysicsWorld* world = nullptr);
    void setPhyWorld(engine::PhysicsWorld* world);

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
    struct Taker;  // a row, or one item of a counted row
    std::vector<Taker> takersOf(const StepRow& row) const;
    bool hits(const Taker& t, engine::Vec2 point) const;
    void take(const Taker& t);
    void dragMove(const Taker& t, engine::Vec2 point);
    void rubMove(const Taker& t, engine::Node* tool, engine::Node* zone);
    void release(const Taker& t);
    Script successScript(const Taker& t);
    engine::Node* heldNode(const Taker& t) const;
    engine::Node* runOnNode(const StepRow& row, engine::Node* byDefault) const;
    // Moves a tool in `seconds` to a design-space point, then runs the script
    // on it; answers the flight, so a grab can stop it.
    engine::Action* flyThen(engine::Node* tool, engine::Vec2 to, double seconds, const Script& script);
    // A tool taken again while it flies home after a let-go: the flight and
    // its home script (the hint starting over the finger) are cancelled.
    void cancelFlightHome(const Taker& t);

    void createButtons();
    void createHandPointer();
    void placeTrail();
    void homeAction();
    void nextAction();
    engine::Vec2 touchPoint(const engine::Touch& touch) const;

    FrameConfig config_;
    ScriptRunner runner_{*this};
    std::vector<StepRow> rows_;
    std::set<std::pair<int, int>> armed_;
    std::set<std::pair<int, int>> dragging_;
    // The finger that holds the tools being dragged: while it does, another
    // finger (a palm, the other hand) neither takes nor moves nor lets go.
    int holder_ = 0;
    bool isAnotherFinger(const engine::Touch& touch) const { return !dragging_.empty() && touch.id != holder_; }
    std::map<int, int> counts_;
    // Tools flying home after a let-go, by (step, item): the flight and the
    // trip number its home script checks before it runs.
    struct FlightHome {
        engine::RefPtr<engine::Action> flight;
        int trip = 0;
    };
    std::map<std::pair<int, int>, FlightHome> flightsHome_;
    int flightTrips_ = 0;
    // Held, so a cue that stops every action of a timeline's node leaves
    // the name pointing at a paused timeline rather than at freed memory.
    std::map<std::string, engine::RefPtr<engine::Timeline>> timelines_;
    RubTask rub_;
    engine::Node* root_ = nullptr;
    engine::Sprite* home_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* camera_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* black_ = nullptr;
    engine::Sprite* adCover_ = nullptr;
    engine::ParticleSystem* trail_ = nullptr;
    engine::RefPtr<engine::Node> trailKeep_;  // made in set-up, adopted on enter
    engine::ParticleSystem* celebration_ = nullptr;
    exitMenu* exit_ = nullptr;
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
