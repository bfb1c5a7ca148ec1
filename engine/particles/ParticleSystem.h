#pragma once
// A particle effect on a node, set up from a ".plist". It steps through the
// node's update callback (so only while running) and draws each particle as
// a textured quad. All randomness comes from engineRandom(), so a headless
// run with the same seed repeats exactly.
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    struct Particle {
        // In the emitter's space (relative) or the parent's space (free).
        Vec2 position;
        Vec2 velocity;
        double age = 0, life = 1;
        double startSize = 0, endSize = 0;
        ParticleConfig::Rgba startColor{}, endColor{};
    };

    // A missing or broken plist logs one line and gives an inactive, empty system.
    static ParticleSystem* create(const std::string& plist);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init() override;
    bool initWithFile(const std::string& plist);
    bool initWithConfig(const ParticleConfig& config);
    const char* typeName() const override { return "Particle"; }

    // Ends emission; live particles live out their life and fade.
    void stop();
    // Emission afresh: live particles are cleared and the duration restarts.
    void restart();
    // Emitting.
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleConfig& config() const { return config_; }

    // One step of the effect; the update callback calls it.
    void advance(double dt);

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

private:
    ParticleConfig config_;
    bool loaded_ = false;
    bool active_ = false;
    double elapsed_ = 0;
    double emitBacklog_ = 0;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;

    void emit();
    Vec2 emissionCentre() const;
};

}  // namespace engine
