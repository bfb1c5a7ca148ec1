#pragma once
// The part every screen inherits besides its layer: sound and the sound
// button, the scene touch gate, the scene switch, and the endless hint
// animations. Not a singleton: each screen has its own, and the shared state
// (sound on/off, the gate) lives in the settings store.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Menu;
class MenuItem;
class Node;
class Scene;
class SettingsStore;
}  // namespace engine

class Music {
public:
    Music();
    ~Music() = default;

    // Sound.
    void playbackGroundMusic(const std::string& name);
    unsigned playEffect(const std::string& name, bool loop);
    void stopAllEffect();
    // From here on this screen plays no effects: a screen that leaves still runs the
    // cues pending on its nodes through the fade, and a sound one of them started
    // there (a tool's loop) would sound on in the next scene.
    void silenceEffects() { effectsSilenced_ = true; }

    // The sound button.
    void addSoundButton(double x, double y, engine::Layer* layer);
    void addSoundButton(engine::Vec2 position, engine::Layer* layer);
    void menuSoundCallback(engine::MenuItem* sender);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();
    engine::MenuItem* soundItem() const { return soundItem_; }

    // The scene touch gate ("touchState"); an opening waits while a modal
    // holds it (SceneTouchGate.h).
    void enableSceneTouch();
    void disableSceneTouch();

    // The game's one scene switch: a 0.5 s fade through black.
    void runScene(engine::Scene* scene);
    void runWithInterScene(engine::Scene* scene);

    // Endless node animations for hints and idle motion.
    void shakeNode(engine::Node* node, double dx, double dy, double t);
    void shakeNodeEase(engine::Node* node, double dx, double dy, double t);
    void scaleUpDown(engine::Node* node, double t, double s1, double s2);

    bool isSoundOn() const { return soundOn_; }

private:
    bool soundOn_ = true;
    bool effectsSilenced_ = false;
    engine::MenuItem* soundItem_ = nullptr;
    engine::Menu* soundMenu_ = nullptr;
    engine::SettingsStore* store_ = nullptr;
};
