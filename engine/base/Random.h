#pragma once
// The engine's one source of random numbers. Seeded, and computed from the
// raw generator output with our own arithmetic (not the standard library's
// distributions, which differ between library versions), so a headless run
// with the same seed repeats exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240611u;

    explicit Random(std::uint32_t seed = kDefaultSeed) { reseed(seed); }
    void reseed(std::uint32_t seed = kDefaultSeed);
    std::uint32_t seed() const { return seed_; }

    // Uniform in [0, 1).
    double unit();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-variance, variance): the "value plus or minus variance" of
    // effect descriptions.
    double spread(double variance) { return variance * (2.0 * unit() - 1.0); }
    // Uniform integer in [lo, hi], both included; lo when hi < lo.
    int between(int lo, int hi);

private:
    std::mt19937 generator_;
    std::uint32_t seed_ = kDefaultSeed;
};

// The shared generator; the director reseeds it on reset.
Random& engineRandom();

}  // namespace engine
