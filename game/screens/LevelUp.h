#pragma once
// The popup that ends activities 1 to 5: a reward with hearts and a
// congratulation, then home, replay and next. Owns the order of activities
// through runSceneNumber.
#include "base/Music.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Node;
class ParticleSystem;
class Timeline;
}  // namespace engine

class LevelUp : public engine::Layer, public Music {
public:
    static LevelUp* createLevelUp(engine::Menu* menu, engine::Layer* parent, int number);
    static LevelUp* create(engine::Menu* menu, engine::Layer* parent, int number);
    bool init(engine::Menu* menu, engine::Layer* parent, int number);
    const char* typeName() const override { return "LevelUp"; }

    void showLevel();
    // Builds activity `number` and switches to it; unknown numbers do nothing.
    void runSceneNumber(int number);
    bool onTouchBegan(engine::Touch& touch);
    void onEnterTransitionDidFinish() override {}
    bool isReady() const { return ready_; }

private:
    // Removes every listener and runs the activity, when the build has it.
    void leaveFor(int number);
    engine::Layer* parent_ = nullptr;
    engine::Node* root_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Node* home_ = nullptr;
    engine::Node* replay_ = nullptr;
    engine::Node* next_ = nullptr;
    engine::Node* text_ = nullptr;
    engine::ParticleSystem* heart0_ = nullptr;
    engine::ParticleSystem* heart1_ = nullptr;
    engine::ParticleSystem* star_ = nullptr;
    int number_ = 0;
    bool ready_ = false;
};
