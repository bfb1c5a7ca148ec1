#pragma once
// The settings of a particle effect, read from a ".plist" (XML property list)
// whose top <dict> holds the keys below. Absent keys keep these defaults;
// unknown keys are ignored; a key with a value of the wrong kind makes the
// file broken.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct ParticleConfig {
    // What one system may ask for: far above any effect the game shows, low
    // enough that a broken file cannot eat the memory or the frame.
    static constexpr int kMostParticles = 5000;
    static constexpr double kFastestEmission = 50000;  // per second

    enum class PositionType {
        Free,      // particles stay where they were emitted, in the parent's space
        Relative,  // particles move with the emitter
    };
    using Rgba = std::array<double, 4>;  // 0..1

    std::string texture;  // picture name; empty: plain squares
    int maxParticles = 0;
    double duration = -1;     // seconds of emission, -1 forever
    double emissionRate = 0;  // particles per second
    double lifespan = 1, lifespanVariance = 0;
    double angle = 90, angleVariance = 0;  // degrees, 90 = up
    double speed = 0, speedVariance = 0;
    Vec2 gravity;
    Vec2 sourceVariance;
    double startSize = 0, startSizeVariance = 0;
    double endSize = -1, endSizeVariance = 0;  // endSize -1: keep the start size
    Rgba startColor{1, 1, 1, 1};
    Rgba startColorVariance{0, 0, 0, 0};
    Rgba endColor{1, 1, 1, 0};
    double rotationStart = 0, rotationEnd = 0;  // degrees, clockwise
    bool additive = false;
    PositionType positionType = PositionType::Free;
};

struct ParticleConfigResult {
    std::optional<ParticleConfig> config;
    std::string error;                  // when config is empty
    std::vector<std::string> warnings;  // values that were capped
};

ParticleConfigResult parseParticleConfig(const std::string& text);

// Reads and parses an asset; a missing or broken file logs one line and
// answers nothing.
std::optional<ParticleConfig> loadParticleConfig(const std::string& file);

}  // namespace engine
