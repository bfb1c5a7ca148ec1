// The cost of one headless 960 x 640 frame (a full-screen background, 100
// sprites and a particle effect) next to the physical floor: writing and
// copying one frame's worth of RGBA bytes in memory. Each figure carries its
// ratio to both floors as counters, so a faster renderer can be judged later.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "FrameFloor.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 960, kHeight = 640;
using bench::kFrameBytes;
using bench::reportRatios;
using bench::timedLoop;

Image gradient(int width, int height, int hue) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &image.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>((x * 255 / width + hue) & 0xff);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            p[2] = static_cast<unsigned char>(hue);
            // Round pictures: transparent corners exercise real blending.
            const int dx = 2 * x - width, dy = 2 * y - height;
            p[3] = dx * dx + dy * dy <= width * height ? 255 : 0;
        }
    return image;
}

// The benchmark scene, running in a fresh director with a headless renderer.
class FrameScene {
public:
    FrameScene() {
        setLogToStderr(false);
        Director::reset();
        renderer_ = std::make_unique<Rasterizer>(kWidth, kHeight);
        Director& director = Director::instance();
        director.setRenderer(renderer_.get());

        Scene* scene = Scene::create();
        Image background = gradient(kWidth, kHeight, 40);
        // The background is opaque everywhere.
        for (std::size_t i = 3; i < background.rgba.size(); i += 4) background.rgba[i] = 255;
        Sprite* back = Sprite::createWithTexture(Texture::createFromImage(std::move(background), "background"));
        back->setAnchor({0, 0});
        scene->addChild(back, -10);

        std::vector<Texture*> pictures;
        for (int i = 0; i < 4; ++i) pictures.push_back(Texture::createFromImage(gradient(64, 64, 60 * i), "sprite"));
        for (int i = 0; i < 100; ++i) {
            Sprite* sprite = Sprite::createWithTexture(pictures[i % pictures.size()]);
            sprite->setPosition(40 + (i % 10) * 90, 40 + (i / 10) * 60);
            sprite->setRotation(i * 17 % 360);
            sprite->setScale(0.6 + (i % 5) * 0.2);
            sprite->setOpacity(155 + i % 100);
            if (i % 5 == 0) sprite->setBlend(Blend::Additive);
            scene->addChild(sprite);
        }

        ParticleConfig sparks;
        sparks.maxParticles = 200;
        sparks.emissionRate = 100;
        sparks.lifespan = 2;
        sparks.speed = 120;
        sparks.speedVariance = 40;
        sparks.angleVariance = 180;
        sparks.startSize = 24;
        sparks.endSize = 6;
        sparks.startColor = {1, 0.8, 0.3, 1};
        sparks.additive = true;
        ParticleSystem* particles = ParticleSystem::createWithConfig(sparks);
        particles->setPosition(480, 320);
        scene->addChild(particles, 5);
        director.runWithScene(scene);
        director.advance(2.0);  // let the effect fill up
        particleCount_ = particles->particleCount();
    }
    ~FrameScene() {
        Director::instance().setRenderer(nullptr);
        Director::reset();
    }
    std::size_t particleCount() const { return particleCount_; }

private:
    std::unique_ptr<Rasterizer> renderer_;
    std::size_t particleCount_ = 0;
};

void BM_FrameFloorWrite(benchmark::State& state) {
    std::vector<unsigned char> frame(kFrameBytes);
    int value = 0;
    timedLoop(state, [&] {
        std::memset(frame.data(), ++value & 0xff, kFrameBytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameFloorWrite);

void BM_FrameFloorCopy(benchmark::State& state) {
    std::vector<unsigned char> from(kFrameBytes, 7), to(kFrameBytes);
    timedLoop(state, [&] {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameFloorCopy);

// Drawing one frame: background, 100 sprites, ~200 live particles.
void BM_RenderHeadlessFrame(benchmark::State& state) {
    FrameScene scene;
    state.counters["particles"] = double(scene.particleCount());
    timedLoop(state, [] { Director::instance().render(); });
}
BENCHMARK(BM_RenderHeadlessFrame)->Unit(benchmark::kMillisecond);

// The same frame read back into an image, as a screenshot needs it.
void BM_RenderAndReadHeadlessFrame(benchmark::State& state) {
    FrameScene scene;
    timedLoop(state, [] { benchmark::DoNotOptimize(Director::instance().snapshot()); });
}
BENCHMARK(BM_RenderAndReadHeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
