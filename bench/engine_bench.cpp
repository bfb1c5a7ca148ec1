// The engine's update-side figures: one step of a busy scene, loading the
// largest layout, and how much faster than real time a headless run of the
// demo goes. Step and load carry their ratio to the physical floor (writing
// and copying one 960 x 640 RGBA frame in memory) as counters; the floor's
// own figures are printed by the render benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "FrameFloor.h"
#include "desktop/harness/Harness.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "examples/demo/DemoScene.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using bench::kFrameBytes;
using bench::reportRatios;
using bench::timedLoop;
using Clock = std::chrono::steady_clock;

harness::Options updateOnly() {
    harness::Options o;
    o.assets = CRADLEKIN_ASSETS;
    o.render = false;
    return o;
}

// The layout with the most bytes among the build's assets.
std::string largestLayout() {
    std::string best;
    std::uintmax_t bestSize = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(CRADLEKIN_ASSETS, ec)) {
        if (entry.path().extension() != ".csb") continue;
        if (entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = fs::relative(entry.path(), CRADLEKIN_ASSETS).string();
        }
    }
    return best;
}

// 500 sprites, each running a repeat-forever sequence, under a layout whose
// one timeline is playing (looping) and drives their shared parent.
void BM_Step500SpritesWithATimeline(benchmark::State& state) {
    harness::Harness h(updateOnly());
    Scene* scene = Scene::create();
    Node* layout = loadLayout("demo/DemoScene.csb");
    scene->addChild(layout);
    Timeline* timeline = loadTimeline("demo/DemoScene.csb");
    layout->runAction(timeline);
    timeline->play("flyAcross", true);
    for (int i = 0; i < 500; ++i) {
        Sprite* sprite = Sprite::create("demo/heart.png");
        sprite->setPosition(20 + (i % 25) * 38, 20 + (i / 25) * 30);
        sprite->setScale(0.3);
        const double d = 0.4 + (i % 7) * 0.1;
        sprite->runAction(forever(seq({MoveBy::create(d, {12, 6}), ScaleTo::create(d / 2, 0.4), wait(0.1),
                                       MoveBy::create(d, {-12, -6}), ScaleTo::create(d / 2, 0.3)})));
        layout->addChild(sprite);
    }
    h.launchScene(scene);
    h.wait(1);
    auto& director = Director::instance();
    timedLoop(state, [&] { director.step(); });
    // What the step really advanced: the sprites and the timeline's layout.
    state.counters["animated_nodes"] = double(director.scheduler().trackedCount());
}
BENCHMARK(BM_Step500SpritesWithATimeline)->Unit(benchmark::kMicrosecond);

// Parsing and building the largest layout with nothing parsed before
// (pictures already decoded, as they would be in a running game).
void BM_LoadLargestLayout(benchmark::State& state) {
    harness::Harness h(updateOnly());
    const std::string file = largestLayout();
    if (file.empty()) {
        state.SkipWithError("no layout in the build's assets");
        return;
    }
    state.SetLabel(file);
    loadLayout(file);  // pictures into the texture cache
    AutoreleasePool::instance().drain();
    timedLoop(state, [&] {
        clearLayoutCache();
        benchmark::DoNotOptimize(loadLayout(file));
        benchmark::DoNotOptimize(loadTimeline(file));
        AutoreleasePool::instance().drain();
    });
}
BENCHMARK(BM_LoadLargestLayout)->Unit(benchmark::kMillisecond);

// The same with the pictures decoded afresh too: a screen's first appearance.
void BM_LoadLargestLayoutColdPictures(benchmark::State& state) {
    harness::Harness h(updateOnly());
    const std::string file = largestLayout();
    if (file.empty()) {
        state.SkipWithError("no layout in the build's assets");
        return;
    }
    state.SetLabel(file);
    timedLoop(state, [&] {
        clearLayoutCache();
        Director::instance().textures().purge();
        benchmark::DoNotOptimize(loadLayout(file));
        AutoreleasePool::instance().drain();
    });
}
BENCHMARK(BM_LoadLargestLayoutColdPictures)->Unit(benchmark::kMillisecond);

// A headless run of the demo: 60 virtual seconds, as the headless host runs
// it (drawing only when a screenshot needs a frame).
void BM_DemoRealtimeFactor(benchmark::State& state) {
    constexpr double kVirtualSeconds = 60;
    double wall = 0;
    for (auto _ : state) {
        harness::Options o;
        o.assets = CRADLEKIN_ASSETS;
        harness::Harness h(o);
        const auto start = Clock::now();
        h.launch(demo::runDemo);
        h.wait(kVirtualSeconds);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["realtime_factor"] = kVirtualSeconds * double(state.iterations()) / wall;
}
BENCHMARK(BM_DemoRealtimeFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
