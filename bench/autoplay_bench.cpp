// A whole headless autoplay — every built activity played to its popup, as
// `cradlekin --autoplay --headless` runs it — timed from an empty engine to
// the end: wall time against the virtual time it played, with and without
// the scenario's screenshots. Pictures are decoded once per file; the
// screenshots are drawn and encoded as PNG.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

void BM_HeadlessAutoplay(benchmark::State& state) {
    const bool screenshots = state.range(0) != 0;
    const fs::path folder = fs::temp_directory_path() / "cradlekin-bench-autoplay";
    double wall = 0, played = 0;
    std::size_t decodes = 0, shots = 0;
    for (auto _ : state) {
        fs::remove_all(folder);
        const auto start = std::chrono::steady_clock::now();
        {
            harness::Options o;
            o.assets = CRADLEKIN_ASSETS;
            harness::Harness h(o);
            const harness::Script script = harness::autoplayScript(screenshots ? folder.string() : "");
            harness::connectLifecycle(h);
            h.launch(harness::launchGame);
            const harness::ScriptResult result = script.run(h);
            if (!result.ok) {
                state.SkipWithError(result.message.c_str());
                return;
            }
            played += h.time();
            decodes = engine::Director::instance().textures().decodeCount();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code ec;
        shots = 0;
        for (const auto& entry : fs::directory_iterator(folder, ec)) shots += entry.path().extension() == ".png";
    }
    fs::remove_all(folder);
    state.counters["realtime_factor"] = played / wall;
    state.counters["virtual_s"] = played / double(state.iterations());
    state.counters["pictures_decoded"] = double(decodes);
    state.counters["screenshots"] = double(shots);
}
BENCHMARK(BM_HeadlessAutoplay)->ArgName("screenshots")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
