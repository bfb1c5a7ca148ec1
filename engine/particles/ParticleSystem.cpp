/*
 * Simulates a particle effect and draws it. Initialising stores the configuration, fetches the
 * texture and restarts emission; from then on the update callback advances the particles, and draw
 * derives their size, colour and rotation from their age alone. Emission and drawing must agree on
 * the coordinate space: a free particle is stored in the parent's space when emitted, and draw
 * cancels the node's own transform for it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
constexpr double kRadians = std::numbers::pi / 180.0;

ParticleConfig::Rgba clampRgba(ParticleConfig::Rgba c) {
    for (double& v : c) v = std::clamp(v, 0.0, 1.0);
    return c;
}

// Rotation by clockwise degrees, as node rotation goes (y up).
Affine rotationClockwise(double degrees) {
    // Negated because with y up a positive angle turns counter-clockwise: 90 degrees clockwise
    // gives a = 0, b = -1, c = 1, d = 0 up to rounding.
    const double r = -degrees * kRadians;
    Affine t;
    t.a = std::cos(r);
    t.b = std::sin(r);
    t.c = -t.b;
    t.d = t.a;
    return t;
}

Affine translation(Vec2 p) {
    Affine t;
    t.tx = p.x;
    t.ty = p.y;
    return t;
}

unsigned char channel(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* system = new ParticleSystem();
    system->initWithFile(plist);  // a broken file still gives a (quiet) node
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config);
    system->autorelease();
    return system;
}

// Also run before a file is loaded, so a node with a broken file still has its anchor and
// callback.
bool ParticleSystem::init() {
    setAnchor({0.5, 0.5});
    setUpdateCallback([this](double dt) { advance(dt); });
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    init();
    auto config = loadParticleConfig(plist);  // logs when missing or broken
    if (!config) return false;
    return initWithConfig(*config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    init();
    config_ = config;
    // The same caps as for a file, for a configuration made in code.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kMostParticles);
    config_.emissionRate = std::min(config_.emissionRate, ParticleConfig::kFastestEmission);
    loaded_ = true;
    texture_ = config_.texture.empty() ? nullptr : Director::instance().textures().get(config_.texture);
    particles_.clear();
    // Sets aside room for at most 1024 particles; a larger system grows the vector only if it gets
    // that full.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 1024)));
    restart();
    return true;
}

// Drops the fraction of a particle still owed. Live particles go on moving, since advance handles
// them before it looks at active_.
void ParticleSystem::stop() {
    active_ = false;
    emitBacklog_ = 0;
}

void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = 0;
    emitBacklog_ = 0;
    // Without a configuration there is nothing to emit, so a system whose file failed stays
    // inactive even when restarted.
    active_ = loaded_;
}

// The anchor point in the node's own coordinates: an anchor of 0.5, 0.5 on a 100 by 40 node gives
// (50, 20).
Vec2 ParticleSystem::emissionCentre() const {
    const Size s = contentSize();
    return {anchor().x * s.width, anchor().y * s.height};
}

void ParticleSystem::advance(double dt) {
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first and the position uses the new one: from rest, gravity -100 over
        // 0.1 seconds gives speed -10 and a move of -1 in that same step. Swapping the two lines
        // would change every path.
        p.velocity = p.velocity + config_.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Stable removal keeps the drawing order, and with it the pixels, repeatable.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life - kTimeTolerance; });

    if (!active_) return;
    elapsed_ += dt;
    emitBacklog_ += config_.emissionRate * dt;
    const auto capacity = static_cast<std::size_t>(config_.maxParticles);
    // The backlog carries fractions from step to step: at 50 a second, a step of 1/60 adds 0.83,
    // so the first emits nothing and the second emits one and keeps 0.67. The small slack makes
    // ten additions of 0.1 count as a whole particle despite rounding.
    while (emitBacklog_ >= 1.0 - 1e-9 && particles_.size() < capacity) {
        emit();
        emitBacklog_ -= 1.0;
    }
    // A full system does not save up particles to burst out later.
    if (particles_.size() >= capacity) emitBacklog_ = std::min(emitBacklog_, 1.0);
    // Checked after emitting, so the step that reaches the end still emits its share, and a
    // duration of 0 gives one step of emission. A negative duration never ends.
    if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeTolerance) stop();
}

void ParticleSystem::emit() {
    Random& random = engineRandom();
    const ParticleConfig& c = config_;
    Particle p;
    // Braces evaluate x before y, which fixes the order of the random draws. Reordering the draws
    // in this method would change what a given seed produces.
    Vec2 source = emissionCentre() + Vec2{random.spread(c.sourceVariance.x), random.spread(c.sourceVariance.y)};
    // Free particles live in the parent's space from the moment they leave.
    if (c.positionType == ParticleConfig::PositionType::Free) source = nodeToParent().apply(source);
    p.position = source;
    const double angle = (c.angle + random.spread(c.angleVariance)) * kRadians;
    const double speed = c.speed + random.spread(c.speedVariance);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // A spread larger than the lifespan could make it negative, so it stops at 0; such a particle
    // is removed by the next advance.
    p.life = std::max(c.lifespan + random.spread(c.lifespanVariance), 0.0);
    p.startSize = std::max(c.startSize + random.spread(c.startSizeVariance), 0.0);
    // A negative end size means the start size after its spread: 20 that came out as 23 stays 23
    // for life.
    p.endSize = c.endSize < 0 ? p.startSize : std::max(c.endSize + random.spread(c.endSizeVariance), 0.0);
    for (std::size_t i = 0; i < 4; ++i) p.startColor[i] = c.startColor[i] + random.spread(c.startColorVariance[i]);
    p.startColor = clampRgba(p.startColor);
    p.endColor = clampRgba(c.endColor);
    particles_.push_back(p);
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world, double opacity) {
    if (particles_.empty()) return;
    // Free particles are placed in the parent's space: undo our own transform.
    const Affine base =
        config_.positionType == ParticleConfig::PositionType::Free ? world * nodeToParent().inverse() : world;
    const Color3 tint = color();
    // One quad serves all particles; the loop overwrites only what differs between them.
    Quad quad;
    quad.texture = texture_.get();
    if (texture_) quad.source = {0, 0, double(texture_->width()), double(texture_->height())};
    quad.blend = config_.additive ? Blend::Additive : Blend::Alpha;
    for (const auto& p : particles_) {
        // A particle of zero life counts as finished, which avoids dividing by zero.
        const double t = p.life > 0 ? std::clamp(p.age / p.life, 0.0, 1.0) : 1.0;
        const double size = p.startSize + (p.endSize - p.startSize) * t;
        if (size <= 0) continue;
        ParticleConfig::Rgba rgba;
        for (std::size_t i = 0; i < 4; ++i) rgba[i] = p.startColor[i] + (p.endColor[i] - p.startColor[i]) * t;
        const double rotation = config_.rotationStart + (config_.rotationEnd - config_.rotationStart) * t;
        quad.size = {size, size};
        // Applied from right to left: the square is shifted so its centre lies on the origin,
        // turned about that centre, then moved into place. A size of 20 shifts by -10, -10.
        quad.transform =
            base * translation(p.position) * rotationClockwise(rotation) * translation({-size / 2, -size / 2});
        // The node's colour multiplies the particle's: red 0.5 under a tint of 128 gives 64.
        quad.color = {channel(rgba[0] * tint.r / 255.0), channel(rgba[1] * tint.g / 255.0),
                      channel(rgba[2] * tint.b / 255.0)};
        quad.opacity = rgba[3] * opacity;
        ctx.draw(quad);
    }
}

void ParticleSystem::describe(nlohmann::json& out) const {
    Node::describe(out);
    // False only means that emission has ended; live particles may still be drawn.
    out["particle"] = {{"active", active_}};
}

}  // namespace engine
