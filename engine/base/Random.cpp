#include "engine/base/Random.h"

#include <cmath>

namespace engine {

void Random::reseed(std::uint32_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

double Random::unit() {
    // 53 random bits from two 32-bit draws: exact in a double, never 1.0.
    const std::uint64_t high = generator_() >> 5;  // 27 bits
    const std::uint64_t low = generator_() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

int Random::between(int lo, int hi) {
    if (hi <= lo) return lo;
    const double span = static_cast<double>(hi) - lo + 1.0;
    return lo + static_cast<int>(std::floor(unit() * span));
}

Random& engineRandom() {
    static Random shared;
    return shared;
}

}  // namespace engine
