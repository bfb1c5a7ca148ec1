// The real game's frames (GameFrames.h: one every 2 s of the autoplay)
// replayed at the design size and at three phone and tablet sizes, by our
// rasterizer (BM_GameFrames/<W>x<H>) and by pixman (BM_GameFramesPixman/<W>x<H>);
// the time is per frame, the mean over all recorded frames. Then loading
// every picture of the game's assets, ready for the texture cache, from the
// baked files and from the PNGs (BM_LoadAllPictures/Baked, /Png).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFrames.h"
#include "PixmanFrame.h"
#include "engine/core/Log.h"
#include "engine/render/BakedPicture.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SpanKernels.h"
#include "engine/render/Texture.h"
#include "engine/services/Assets.h"

namespace fs = std::filesystem;

namespace {

struct FrameSize {
    int width, height;
};
constexpr int kRounds = 3;  // times through all recorded frames
constexpr FrameSize kSizes[] = {{960, 640}, {1920, 1080}, {2400, 1080}, {2048, 1536}};

// Each iteration draws every recorded frame; the time reported is per frame.
// The iterations are fixed: the framework would otherwise judge how many to
// run by the time per frame, each of which costs a few hundred frames.
template <class Draw>
void eachRecordedFrame(benchmark::State& state, Draw draw) {
    const auto& frames = bench::recordedGameFrames();
    if (frames.empty()) {
        state.SkipWithError("no recorded game frames");
        return;
    }
    std::size_t quads = 0;
    for (const auto& frame : frames) quads += frame.quads.size();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& frame : frames) draw(frame);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / double(frames.size()));
    }
    state.counters["frames"] = double(frames.size());
    state.counters["quads_per_frame"] = double(quads) / double(frames.size());
}

// To look at one frame drawn both ways: CRADLEKIN_BENCH_FRAMES=folder.
void saveForLooking(const char* who, FrameSize size, const engine::Image& image) {
    const char* folder = std::getenv("CRADLEKIN_BENCH_FRAMES");
    if (!folder) return;
    engine::savePng(image, std::string(folder) + "/game-" + who + "-" + std::to_string(size.width) + "x" +
                               std::to_string(size.height) + ".png");
}

void gameFrames(benchmark::State& state, FrameSize size) {
    engine::setLogToStderr(false);
    engine::Rasterizer rasterizer(size.width, size.height);
    eachRecordedFrame(state, [&](const bench::RecordedFrame& frame) {
        rasterizer.beginFrame(frame.clear);
        for (const engine::Quad& quad : frame.quads) rasterizer.drawQuad(quad);
        rasterizer.endFrame();
    });
    state.SetLabel(engine::vectorTargetName());
    const auto& frames = bench::recordedGameFrames();
    if (!frames.empty()) {
        const auto& middle = frames[frames.size() / 2];
        rasterizer.beginFrame(middle.clear);
        for (const engine::Quad& quad : middle.quads) rasterizer.drawQuad(quad);
        rasterizer.endFrame();
        saveForLooking("rasterizer", size, rasterizer.frame());
    }
}

void gameFramesPixman(benchmark::State& state, FrameSize size) {
    bench::PixmanFrame pixman(size.width, size.height);
    for (const auto& frame : bench::recordedGameFrames()) pixman.prepare(frame);
    eachRecordedFrame(state, [&](const bench::RecordedFrame& frame) { pixman.draw(frame); });
    const auto& frames = bench::recordedGameFrames();
    if (!frames.empty()) {
        pixman.draw(frames[frames.size() / 2]);
        saveForLooking("pixman", size, pixman.pixels());
    }
}

std::vector<std::string> gamePictures() {
    std::vector<std::string> pngs;
    for (const auto& entry : fs::recursive_directory_iterator(CRADLEKIN_ASSETS))
        if (entry.path().extension() == ".png") pngs.push_back(entry.path().string());
    return pngs;
}

// Read through the asset reader's file source and decoded one after another
// on one thread, as the texture cache reads them, so both ways are timed alike.
void loadAllPictures(benchmark::State& state, bool baked) {
    const std::vector<std::string> pngs = gamePictures();
    engine::FolderAssetSource files(CRADLEKIN_ASSETS);
    std::size_t bytes = 0, failed = 0;
    for (auto _ : state) {
        bytes = failed = 0;
        for (const std::string& png : pngs) {
            std::shared_ptr<const engine::TexturePixels> pixels;
            if (baked) {
                std::string problem;
                if (auto file = files.read(engine::bakedPathFor(png)))
                    if (auto decoded = engine::decodeBakedPicture(*file, problem))
                        pixels = std::make_shared<const engine::TexturePixels>(std::move(*decoded));
            } else if (auto file = files.read(png)) {
                if (auto image = engine::decodeImage(*file)) pixels = engine::premultiplied(std::move(*image));
            }
            if (!pixels) {
                ++failed;
                continue;
            }
            bytes += pixels->bytes();
            benchmark::DoNotOptimize(pixels);
        }
    }
    if (failed) state.SkipWithError((std::to_string(failed) + " pictures did not load").c_str());
    state.counters["pictures"] = double(pngs.size());
    state.counters["pixel_MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

const bool registered = [] {
    for (FrameSize size : kSizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        benchmark::RegisterBenchmark(("BM_GameFrames/" + name).c_str(), gameFrames, size)
            ->UseManualTime()
            ->Iterations(kRounds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_GameFramesPixman/" + name).c_str(), gameFramesPixman, size)
            ->UseManualTime()
            ->Iterations(kRounds)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_LoadAllPictures/Baked", loadAllPictures, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadAllPictures/Png", loadAllPictures, false)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
