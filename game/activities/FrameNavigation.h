#pragma once
// Where an activity goes from here: home (after the half-second selection
// sound) and next, both through the one leave() that stops every finger,
// flight, cue and sound of the activity; the interstitial asks around them;
// and the ending with its level-complete popup. The frame wires it to its
// layer, its chrome, its fingers and its scripts.
#include <functional>

#include "engine/base/Geometry.h"

class FrameChrome;
class ScriptRunner;
class StepMachine;
class loadAd;
struct FrameConfig;
namespace engine {
class Layer;
class Node;
}  // namespace engine

class FrameNavigation {
public:
    enum class Destination { Home, Next };

    FrameNavigation(engine::Layer& layer, loadAd& ads, FrameChrome& chrome, StepMachine& fingers, ScriptRunner& runner,
                    const FrameConfig& config)
        : layer_(layer), ads_(ads), chrome_(chrome), fingers_(fingers), runner_(runner), config_(config) {}

    // Runs first in the ending (the play activity asks the ad bridge there).
    void setBeforeEnding(std::function<void()> hook) { beforeEnding_ = std::move(hook); }

    // The ad asks: the hosts' ads during set-up, the interstitial as the layer
    // enters, and the one shown during play behind the ad cover.
    void askAdsAtSetUp();
    void askInterstitialOnEnter();
    void showInterAd();

    // A touch began at `point`: home and next answer it. True when the touch
    // went to next (the scene does not see it).
    bool buttonsTouched(engine::Vec2 point);
    // Home waits half a second (for the selection sound); a second tap in that
    // time asks for no second interstitial and no second switch.
    void tapHome();
    // Home and next: every finger, flight and cue of the activity stops, the
    // popup's own sequence too, and the next scene fades in.
    void leave(Destination where);
    bool isLeaving() const { return leaving_; }

    // The level-complete popup, with its sounds; home and next shrink away.
    void endWithPopup();

private:
    engine::Layer& layer_;
    loadAd& ads_;
    FrameChrome& chrome_;
    StepMachine& fingers_;
    ScriptRunner& runner_;
    const FrameConfig& config_;
    std::function<void()> beforeEnding_;
    engine::Node* popup_ = nullptr;
    bool homeTapped_ = false;
    bool leaving_ = false;
};
