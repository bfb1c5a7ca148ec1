/*
 * Times a memset and a memcpy of one frame-sized buffer and divides benchmark times by the
 * medians. The measurement runs inside a static's initialiser, on the first call to frameFloor(),
 * and later calls reuse it.
 */
#include "FrameFloor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bench {
namespace {
template <class Op>
double medianSeconds(Op op, int runs = 301) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        op();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Only the middle element has to be in place, so a full sort isn't needed: with 301 runs,
    // index 150 has 150 times on either side.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}
}  // namespace

const Floor& frameFloor() {
    static const Floor floor = [] {
        std::vector<unsigned char> a(kFrameBytes, 1), b(kFrameBytes, 2);
        int value = 0;
        Floor f;
        f.write = medianSeconds([&] {
            std::memset(a.data(), ++value & 0xff, kFrameBytes);
            // Without this the optimiser could drop writes that nothing reads.
            benchmark::ClobberMemory();
        });
        f.copy = medianSeconds([&] {
            std::memcpy(b.data(), a.data(), kFrameBytes);
            benchmark::ClobberMemory();
        });
        return f;
    }();
    return floor;
}

void reportRatios(benchmark::State& state, double secondsEach) {
    state.counters["x_write_floor"] = secondsEach / frameFloor().write;
    state.counters["x_copy_floor"] = secondsEach / frameFloor().copy;
}

}  // namespace bench
