#pragma once
// The physical floor the benchmarks are judged against: writing and copying
// one 960 x 640 RGBA frame in memory. Figures carry their ratio to both as the
// counters "x_write_floor" and "x_copy_floor".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace bench {

constexpr std::size_t kFrameBytes = std::size_t(960) * 640 * 4;

struct Floor {
    double write = 0, copy = 0;  // seconds
};

// Measured once per program, as the median of many runs.
const Floor& frameFloor();
void reportRatios(benchmark::State& state, double secondsEach);

// Runs the loop body, timing it by hand too so the ratios use the same figure.
template <class Body>
void timedLoop(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0) reportRatios(state, seconds / double(state.iterations()));
}

}  // namespace bench
