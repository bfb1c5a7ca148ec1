#pragma once
// The frame all six activities share: the buttons at the left edge, the
// hand pointer, the finger trail and celebration particles, the black strip,
// the exit dialog, the interstitial hook, the idle animation, the touch
// prologue, home and next, and the ending with the level-complete popup.
// An activity configures it with a FrameConfig, builds its layouts, and
// describes its steps as rows and scripts (StepRow, Script).
#include <array>
#include <map>
#include <string>
#include <vector>

#include "activities/RubTask.h"
#include "activities/Script.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "screens/loadAd.h"

namespace engine {
class Action;
class ParticleSystem;
class PhysicsWorld;
class Sprite;
class Timeline;
}  // namespace engine
class exitMenu;

struct FrameConfig {
    enum class Interstitial { None, OnEnter, OnHomeTap, DuringPlay };
    int number = 1;
    bool physics = false;              // activities 3, 4, 5
    bool loadsAdsInInit = false;       // Root::loadAds(2) during set-up (activity 1)
    bool writesHandOnScene = false;    // "handOnScene" = 2
    bool adCover = false;              // the check-up's ad cover
    engine::Vec2 nextPosition{30, 97};
    double nextScale = 1.0;
    bool cameraButton = false;         // activity 6
    engine::Vec2 handPosition{120, 540};
    Interstitial interstitial = Interstitial::None;
    int homeHandPointerPosition = 2;
    bool homeWithInterScene = false;
    bool endsWithPopup = true;
    // The progress bar of the rub steps, and its fill (a child of the bar).
    std::string rubBar = "bar";
    std::string rubFill = "inner";
};

// How a rub step rubs (RubTask): its looping sound, the bar's growth per
// counted move, and cues without waits run at once: on every move in contact
// (the hand pointer is hidden then anyway), on each counted move, and on the
// completing one (the celebration follows it).
struct RubCues {
    std::string sound = "sounds/tool/rubbing.mp3";
    double fillStep = 0.004;
    Script onContact;
    Script onStep;
    Script onDone;
};

// One step of an activity: a tap on a node, a drag of a tool onto a zone, or
// a rub of a tool over a zone until the rub bar is full.
struct StepRow {
    enum class Gesture { Tap, Drag, Rub };
    int step = 0;
    Gesture gesture = Gesture::Tap;
    std::string node;       // tap target, or what the finger takes the tool by
    Script atOnce;          // tap: after the frame's tap prologue; drag, rub: on the grab
    Script script;          // tap: run on the layer
    // Drags and rubs.
    std::string held;       // the tool, when it is not the node touched (a tissue from its box)
    std::string zone;       // where the tool is dropped, or what it rubs
    engine::Vec2 home;      // where the tool flies back when let go before the end
    Script onDrop;          // drag: run on the tool once it meets the zone;
                            // rub: on the tool after its 0.2 s flight home at the end
    Script onRelease;       // after the flight home and 0.2 s; the gate opens after it
    RubCues rub;            // rubs only
};

class ActivityFrame : public engine::Layer, public loadAd {
public:
    static constexpr int kMaxSteps = 16;

    // --- used by scripts (cues) ---------------------------------------------------
    void arm(int step) { armed_.at(step) = true; }
    void disarm(int step) { armed_.at(step) = false; }
    bool isArmed(int step) const { return armed_.at(step); }
    bool isDragging(int step) const { return dragging_.at(step); }
    void praiseCue();
    void showHandAt(engine::Vec2 position);
    void hideHand();
    void celebrate();
    void endWithPopup();
    void showInterAd();
    void girlAni();
    engine::Timeline* timeline(const std::string& role) const;
    // A node of the scene's layout by name (first match below the root).
    engine::Node* node(const std::string& name) const;
    // Runs a script as one action sequence on a node (the layer by default).
    void runScript(const Script& script, engine::Node* on = nullptr);
    // The script's cues as actions: waits stay waits, the rest become callbacks.
    void appendActions(const Script& script, std::vector<engine::Action*>& actions);
    // Runs the cues of a script that has no waits, here and now.
    void runNow(const Script& script);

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
    const FrameConfig& config() const { return config_; }
    const RubTask& rubTask() const { return rub_; }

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

protected:
    explicit ActivityFrame(FrameConfig config) : config_(config) {}
    // The frame's set-up, calling buildScene where the scene's layouts go.
    bool initFrame(engine::PhysicsWorld* world = nullptr);
    void setPhyWorld(engine::PhysicsWorld* world);

    // What each activity adds.
    virtual void buildScene() = 0;
    virtual Script openingScript() = 0;
    // One script per idle character, each repeated forever by girlAni.
    virtual std::vector<Script> idleScripts() { return {}; }
    virtual const std::vector<StepRow>& steps() const = 0;
    // Hooks for steps that rows cannot describe; the default runs the rows.
    virtual bool sceneTouchBegan(engine::Vec2 point);
    virtual void sceneTouchMoved(engine::Vec2 point);
    virtual void sceneTouchEnded(engine::Vec2 point);
    void registerTimeline(const std::string& role, engine::Timeline* timeline) { timelines_[role] = timeline; }
    void setLayoutRoot(engine::Node* root) { root_ = root; }
    // The activity's main layout: its tree at the origin, z 0, with its own
    // timeline running on it as the "main" timeline, which it returns.
    engine::Timeline* loadMainLayout(const std::string& file);
    engine::Node* layoutRoot() const { return root_; }
    // Moves a node so its position is the design-space point.
    static void moveTo(engine::Node* node, engine::Vec2 point);
    void setDragging(int step, bool on) { dragging_.at(step) = on; }
    // The node a drag or rub row holds.
    engine::Node* heldNode(const StepRow& row) const { return node(row.held.empty() ? row.node : row.held); }
    void flyHome(const StepRow& row);
    // Moves a tool in 0.2 s to a design-space point, then runs the script on it.
    void flyThen(engine::Node* tool, engine::Vec2 home, const Script& script);
    // One move of a rub row's tool (RubTask); at the end the tool flies home
    // and the row's onDrop follows.
    void rubMove(const StepRow& row, engine::Node* tool, engine::Node* zone);

private:
    void createButtons();
    void createHandPointer();
    void placeTrail();
    void homeAction();
    void nextAction();
    engine::Vec2 touchPoint(const engine::Touch& touch) const;

    FrameConfig config_;
    std::array<bool, kMaxSteps> armed_{};
    std::array<bool, kMaxSteps> dragging_{};
    std::map<std::string, engine::Timeline*> timelines_;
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

