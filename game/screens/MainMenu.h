#pragma once
// The title screen: an animated family, two birds and the title, with the
// play, rate-us, more-apps, privacy and sound buttons. It asks the host for
// ads on every visit and hosts the exit dialog.
#include <array>

#include "activities/ScriptRunner.h"
#include "base/Music.h"
#include "engine/base/Ref.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"

class exitMenu;

class MainMenu : public engine::Layer, public Music {
public:
    static engine::Scene* createScene();
    static MainMenu* create();
    bool init() override;
    const char* typeName() const override { return "MainMenu"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onTouchCancelled(engine::Touch& touch);
    void onAcceleration(const engine::Acceleration&) {}

    // Waits for the privacy popup to close, then gives the menu back.
    void privacyload();

    bool isBusy() const { return busy_; }

private:
    using NodeRef = engine::RefPtr<engine::Node>;
    using TimelineRef = engine::RefPtr<engine::Timeline>;

    engine::Node* child(const std::string& name);
    TimelineRef runPaused(engine::Node* node, const std::string& file);
    void buildScene();
    void startIntro();
    void startIdleLoops();
    void setButtonsEnabled(bool on);
    void giveMenuBack();

    bool tapPrivacy(engine::Vec2 point);
    void openPrivacy();
    void tapRateUs(engine::Vec2 point);
    void tapMoreApps(engine::Vec2 point);
    bool tapPlay(engine::Vec2 point);
    void tapTitle(engine::Vec2 point);

    NodeRef root_;
    TimelineRef rootTimeline_;
    NodeRef play_, moreApps_, rateUs_, title_, privacyButton_;
    TimelineRef playTimeline_, moreAppsTimeline_, rateUsTimeline_, titleTimeline_;
    engine::RefPtr<engine::ParticleSystem> playHearts_;
    std::array<NodeRef, 4> characters_;
    std::array<TimelineRef, 4> characterFirst_, characterSecond_;
    std::array<NodeRef, 2> birds_;
    std::array<TimelineRef, 2> birdTimelines_;
    // The intro and the idle loops are scripts on the menu's own timelines.
    NodeStage stage_{this, *this};
    ScriptRunner runner_{stage_};
    engine::RefPtr<engine::ParticleSystem> trail_;
    exitMenu* exitDialog_ = nullptr;

    bool busy_ = false;
    bool titleTappable_ = false;
    bool moreAppsEnabled_ = true;
    bool playEnabled_ = true;
    bool privacyEnabled_ = true;
    bool rateEnabled_ = true;
};
