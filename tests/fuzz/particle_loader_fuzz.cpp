// Feeds the particle file parser arbitrary bytes, and runs what it accepts
// for a few steps. Beyond the sanitizers' part: an accepted file stays within
// the caps, and a running system never holds more particles than that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ParticleConfig;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::ParticleConfigResult result = engine::parseParticleConfig(text);
    if (!result.config) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    ParticleConfig config = *result.config;
    if (config.maxParticles < 0 || config.maxParticles > ParticleConfig::kMostParticles) std::abort();
    if (config.emissionRate > ParticleConfig::kFastestEmission) std::abort();

    config.texture.clear();  // the picture a file names is not the parser's business
    {
        engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::createWithConfig(config);
        for (int step = 0; step < 4; ++step) {
            system->stepUpdate(1.0 / 30);
            if (system->particleCount() > static_cast<std::size_t>(ParticleConfig::kMostParticles)) std::abort();
        }
    }
    engine::Director::reset();
    return 0;
}
