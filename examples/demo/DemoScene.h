#pragma once
// The engine's own demo: one scene that shows every feature working (a
// layout with a timeline and a skeleton, a menu, particles, a progress bar,
// eased actions, sounds) and a second scene reached with the back key
// through the 0.5 s fade, and left the same way.
#include <cstddef>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class Node;
class ParticleSystem;
class ProgressBar;
class Sprite;
class Timeline;
}  // namespace engine

namespace demo {

inline constexpr const char* kLayout = "demo/DemoScene.csb";
inline constexpr double kSwitchSeconds = 0.5;

// Puts the demo scene up as the first scene.
void runDemo();
engine::Scene* createDemoScene();
engine::Scene* createSecondScene();

class DemoLayer : public engine::Layer {
public:
    static DemoLayer* create();
    bool init() override;
    const char* typeName() const override { return "DemoLayer"; }
    void onEnterTransitionDidFinish() override;

    // Red and blue in turn; plays the tap sound.
    void swapShirt();
    // Restarts the stars at a point in design space.
    void burstAt(engine::Vec2 design);
    bool shirtIsBlue() const { return shirtBlue_; }

private:
    void addLayout();
    void addMenu();
    void addProgressBar();
    void addEasedSprites();
    void addCaption();
    void listen();
    void nextAnimations();

    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Timeline* babyTimeline_ = nullptr;
    std::size_t nextSceneAnimation_ = 0;
    engine::Sprite* shirt_ = nullptr;
    engine::ParticleSystem* stars_ = nullptr;
    engine::Node* character_ = nullptr;
    bool shirtBlue_ = false;
    bool waving_ = false;
};

class SecondLayer : public engine::Layer {
public:
    static SecondLayer* create();
    bool init() override;
    const char* typeName() const override { return "DemoSecondLayer"; }
};

}  // namespace demo
