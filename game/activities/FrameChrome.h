#pragma once
// What every activity shows around its scene: the home, next and sound
// buttons at the left edge (and the dress-up's camera), the black strip, the
// hand pointer that shows what to do, the finger's trail and the
// celebration particles. The frame wires it to its layer and its config.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class Music;
struct FrameConfig;
namespace engine {
class Layer;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

class FrameChrome {
public:
    FrameChrome(engine::Layer& layer, Music& music, const FrameConfig& config)
        : layer_(layer), music_(music), config_(config) {}

    // The pieces, made and put on the layer in the order the frame asks.
    void addBlackStrip();
    void addAdCover();
    void addButtons();
    void addHandPointer();
    void makeTrail();  // made now, put on the layer by placeTrail
    void placeTrail();
    void addCelebration();

    void showHandAt(engine::Vec2 position);
    void setHandVisible(bool visible);
    void restartCelebration();
    // The finger's trail: started afresh at a touch, following it, stopped.
    void trailAt(engine::Vec2 point, bool restart);
    void stopTrail();
    // The buttons, the sound button and the trail, shown or hidden at once
    // (a photo without the interface).
    void setVisible(bool visible);

    engine::Sprite* home() const { return home_; }
    engine::Sprite* next() const { return next_; }
    engine::Sprite* camera() const { return camera_; }
    engine::Sprite* hand() const { return hand_; }
    engine::Sprite* adCover() const { return adCover_; }
    engine::ParticleSystem* trail() const { return trail_; }
    engine::ParticleSystem* celebration() const { return celebration_; }

private:
    void nudgeHand();

    engine::Layer& layer_;
    Music& music_;
    const FrameConfig& config_;
    engine::Sprite* home_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* camera_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* black_ = nullptr;
    engine::Sprite* adCover_ = nullptr;
    engine::ParticleSystem* trail_ = nullptr;
    engine::RefPtr<engine::Node> trailKeep_;  // made in set-up, adopted on enter
    engine::ParticleSystem* celebration_ = nullptr;
};
