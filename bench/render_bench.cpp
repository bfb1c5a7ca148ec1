// The cost of one headless 960 x 640 frame — the reference frame: a
// full-screen background, 100 turned, scaled, faded sprites (one in five
// additive) and about 200 additive particles — drawn by our rasterizer with
// its vector kernels and with its scalar reference, and the same quads drawn
// by SDL's software renderer as a user of SDL would write them (a
// copy-with-rotation per sprite, a filled rectangle per particle). Also the
// frame with 4 and 20 times the sprites. Each figure carries its ratio to the
// physical floor (writing and copying one frame of RGBA bytes) as counters;
// BM_ReferenceFrameRatios times all three in one go and prints their ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "FrameFloor.h"
#include "PixmanFrame.h"
#include "QuadRecorder.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SpanKernels.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr int kReferenceSprites = 100;
using bench::kFrameBytes;
using bench::reportRatios;
using bench::timedLoop;

// Paints a test picture: red is a ramp in x shifted by hue, green a ramp in y, blue the plain hue.
// The sum for red wraps at 256: with hue 180, column 63 of 64 gives 251 + 180 = 431, which is
// stored as 175.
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
            // dx and dy are distances from the centre in half pixels, so nothing is lost to
            // rounding. In a 64 x 64 picture the corner gives 64² + 64² = 8192, above 4096, and is
            // transparent; the centre gives 0 and is opaque.
            p[3] = dx * dx + dy * dy <= width * height ? 255 : 0;
        }
    return image;
}

// The benchmark scene in a fresh director, drawn with a rasterizer; the
// pictures are also kept with straight alpha, for SDL.
class FrameScene {
public:
    // Director is a single shared instance, and both this constructor and the destructor reset it.
    // Two FrameScenes must therefore not be alive at once: the second would pull the scene out
    // from under the first.
    explicit FrameScene(int sprites, Rasterizer::Kernels kernels = Rasterizer::Kernels::Vector) {
        setLogToStderr(false);
        Director::reset();
        rasterizer_ = std::make_unique<Rasterizer>(kWidth, kHeight, kernels);
        Director& director = Director::instance();
        director.setRenderer(rasterizer_.get());

        Scene* scene = Scene::create();
        Image background = gradient(kWidth, kHeight, 40);
        // The round mask of gradient() would cut the corners here too: pixel (0, 0) gives 960² +
        // 640² = 1331200, above 960 * 640 = 614400. The loop steps over the alpha bytes and fills
        // them in before keep() copies the picture.
        for (std::size_t i = 3; i < background.rgba.size(); i += 4) background.rgba[i] = 255;  // opaque everywhere
        Sprite* back = Sprite::createWithTexture(keep(std::move(background), "background"));
        back->setAnchor({0, 0});
        scene->addChild(back, -10);

        std::vector<Texture*> pictures;
        for (int i = 0; i < 4; ++i) pictures.push_back(keep(gradient(64, 64, 60 * i), "sprite"));
        for (int i = 0; i < sprites; ++i) {
            Sprite* sprite = Sprite::createWithTexture(pictures[i % pictures.size()]);
            const int layer = i / 100;  // more sprites: the same grid again, shifted
            // Sprites stand in a 10 x 10 grid, 90 apart in x and 60 in y, and each further hundred
            // is shifted by less than one cell. Sprite 123 is in layer 1, column 3, row 2: x = 40
            // + 270 + 37 = 347, y = 40 + 120 + 23 = 183. The largest possible values are 939 and
            // 639, so the positions stay inside the frame however many sprites are asked for.
            sprite->setPosition(40 + (i % 10) * 90 + layer * 37 % 90, 40 + (i / 10 % 10) * 60 + layer * 23 % 60);
            sprite->setRotation(i * 17 % 360);
            // Scales run from 0.6 to 1.4 in steps of 0.2, repeating every five sprites. The
            // additive ones below share that period, so they are the sprites at scale 0.6.
            sprite->setScale(0.6 + (i % 5) * 0.2);
            // Runs from 155 to 254 and never reaches 255, so no sprite counts as fully opaque and
            // each has to be blended.
            sprite->setOpacity(155 + i % 100);
            if (i % 5 == 0) sprite->setBlend(Blend::Additive);
            scene->addChild(sprite);
        }

        ParticleConfig sparks;
        sparks.maxParticles = 200;
        // 100 particles a second that live 2 seconds settle at 200, which is also the cap above.
        // The 2 seconds of advance below are what it takes to get there.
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
    // The director holds a plain pointer to the rasterizer, and rasterizer_ is destroyed after
    // this body has run. The pointer has to be cleared first, before the reset takes the scene
    // down.
    ~FrameScene() {
        Director::instance().setRenderer(nullptr);
        Director::reset();
    }
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    void render() { Director::instance().render(); }
    Rasterizer& rasterizer() { return *rasterizer_; }
    std::size_t particleCount() const { return particleCount_; }
    // The quads of the current frame.
    bench::RecordedFrame recorded() {
        // Swaps the recorder in for one render, so the quads are caught instead of rasterized. The
        // recorder is a local, so the rasterizer must be put back before returning or the director
        // would keep a dangling pointer.
        bench::QuadRecorder recorder;
        Director::instance().setRenderer(&recorder);
        Director::instance().render();
        Director::instance().setRenderer(rasterizer_.get());
        return recorder.frame;
    }
    std::vector<Quad> quads() { return recorded().quads; }
    // Knows just the textures made through keep(); at() throws std::out_of_range for another one.
    const Image& straight(const Texture* texture) const { return straight_.at(texture); }

private:
    Texture* keep(Image image, const char* key) {
        // The copy has to come before the move, which leaves image without its pixels. The
        // texture's address then becomes the key under which straight() finds the copy.
        Image copy = image;
        Texture* texture = Texture::createFromImage(std::move(image), key);
        straight_.emplace(texture, std::move(copy));
        return texture;
    }

    std::unique_ptr<Rasterizer> rasterizer_;
    std::map<const Texture*, Image> straight_;
    std::size_t particleCount_ = 0;
};

// SDL's software renderer drawing the same quads into a memory surface.
class SdlSoftwareFrame {
public:
    // Records the quads once, here, so that draw() replays one fixed frame. The quads refer to the
    // scene's textures and drawQuad() reads those again, so the scene must outlive this object. If
    // the surface or the renderer can't be made, renderer_ stays null and ok() tells the caller
    // not to draw.
    explicit SdlSoftwareFrame(FrameScene& scene) : quads_(scene.quads()) {
        // RGBA32 means the bytes R, G, B, A in memory on either byte order, the layout of
        // Image::rgba, so pixels go in and come out without conversion.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) return;
        for (const Quad& quad : quads_) {
            // Untextured quads are drawn as filled rectangles and need no upload. Sprites share a
            // handful of pictures, so a texture already in the map is passed over.
            if (!quad.texture || textures_.count(quad.texture)) continue;
            const Image& image = scene.straight(quad.texture);
            SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                     image.width, image.height);
            SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
            textures_[quad.texture] = texture;
        }
    }
    ~SdlSoftwareFrame() {
        // Textures go first: SDL_DestroyRenderer frees the textures that belong to it, and
        // destroying them afterwards would touch freed memory. The surface goes last because the
        // renderer draws into it.
        for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SdlSoftwareFrame(const SdlSoftwareFrame&) = delete;
    SdlSoftwareFrame& operator=(const SdlSoftwareFrame&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    Image frame() const {
        Image image;
        image.width = kWidth;
        image.height = kHeight;
        image.rgba.resize(kFrameBytes);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), kWidth * 4);
        return image;
    }

    void draw() {
        // Blend mode and colour are renderer state, and drawQuad() leaves behind those of the last
        // rectangle. Without setting them anew, the next frame would be cleared to a particle's
        // colour.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Quad& quad : quads_) drawQuad(quad);
        // SDL queues render commands. The flush makes it carry them out inside this call, so that
        // their cost falls within the timed region.
        SDL_RenderFlush(renderer_);
    }

private:
    // Takes a point in the quad's own coordinates to SDL's output. The engine's y grows upwards
    // and SDL's downwards, hence the subtraction: a transformed y of 0 lands on 640, the bottom
    // edge.
    static SDL_FPoint toOutput(const Quad& quad, double x, double y) {
        const Vec2 p = quad.transform.apply({x, y});
        return {float(p.x), float(kHeight - p.y)};
    }

    // SDL takes a box, an angle and a flip instead of a matrix, so these are recovered from where
    // the quad's origin o and its two neighbouring corners u and v land. An unturned 64 x 64 quad
    // centred on (480, 320) has o = (448, 352), u = (512, 352), v = (448, 288), which gives width
    // and height 64, angle 0 and no flip. A shear can't be expressed this way.
    void drawQuad(const Quad& quad) {
        const double w = quad.size.width, h = quad.size.height;
        const SDL_FPoint o = toOutput(quad, 0, 0), u = toOutput(quad, w, 0), v = toOutput(quad, 0, h);
        const SDL_FPoint c = toOutput(quad, w / 2, h / 2);
        const float width = std::hypot(u.x - o.x, u.y - o.y), height = std::hypot(v.x - o.x, v.y - o.y);
        // The box as it would lie before turning, built around the transformed centre.
        // SDL_RenderCopyExF turns it about its own middle when given no centre point, so it ends
        // up in the right place.
        const SDL_FRect dst{c.x - width / 2, c.y - height / 2, width, height};
        // Opacity is a fraction here, not 0 to 255 as in setOpacity. It is clamped first because a
        // value outside 0 to 1 would wrap in the Uint8; 0.5 gives 127.5, rounded to 128.
        const Uint8 alpha = Uint8(std::lround(std::clamp(quad.opacity, 0.0, 1.0) * 255));
        const SDL_BlendMode blend = quad.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (!quad.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, quad.color.r, quad.color.g, quad.color.b, alpha);
            // SDL_RenderFillRectF has no angle, so untextured quads are drawn upright at their
            // transformed size.
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_Texture* texture = textures_.at(quad.texture);
        // Blending may be skipped just when the result is the source itself: opaque pixels, full
        // alpha and the plain blend. An additive quad still has to add to what lies below.
        const bool opaquePicture = quad.texture->isOpaque() && alpha == 255 && quad.blend == Blend::Alpha;
        // Blend mode, alpha and colour stick to the SDL texture, which many quads share, so they
        // are set anew for each quad.
        SDL_SetTextureBlendMode(texture, opaquePicture ? SDL_BLENDMODE_NONE : blend);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        const SDL_Rect src{int(quad.source.x), int(quad.source.y), int(quad.source.width), int(quad.source.height)};
        // The direction of the quad's x axis on screen. With y pointing down, a positive angle is
        // clockwise, which is what SDL expects: an axis pointing straight down, (0, 64), gives 90.
        const double angle = std::atan2(u.y - o.y, u.x - o.x) * 180 / std::numbers::pi;
        // The sign of the cross product tells the handedness. The upright quad above gives 64 *
        // -64 = -4096, not mirrored. Mirrored in x, u - o is (-64, 0) and the product is +4096;
        // the angle is then 180, and half a turn with a vertical flip equals a horizontal flip, so
        // one kind of flip is enough.
        const bool mirrored = (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x) > 0;
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }

    std::vector<Quad> quads_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const Texture*, SDL_Texture*> textures_;
};

void BM_FrameFloorWrite(benchmark::State& state) {
    std::vector<unsigned char> frame(kFrameBytes);
    int value = 0;
    timedLoop(state, [&] {
        // The byte changes on each pass, and ClobberMemory makes the compiler assume the buffer is
        // read, so the write can't be dropped as useless.
        std::memset(frame.data(), ++value & 0xff, kFrameBytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameFloorWrite);

void BM_FrameFloorCopy(benchmark::State& state) {
    // Both buffers are filled before timing starts, so the first touch of their pages is not
    // counted.
    std::vector<unsigned char> from(kFrameBytes, 7), to(kFrameBytes);
    timedLoop(state, [&] {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameFloorCopy);

// The reference frame (and 4 and 20 times its sprites) with the vector kernels.
void BM_ReferenceFrame(benchmark::State& state) {
    // The scene is built and filled outside the timed loop, which then draws the same state again
    // and again.
    FrameScene scene(int(state.range(0)));
    state.counters["particles"] = double(scene.particleCount());
    state.SetLabel(vectorTargetName());
    timedLoop(state, [&] { scene.render(); });
}
BENCHMARK(BM_ReferenceFrame)
    ->Arg(kReferenceSprites)
    ->Arg(4 * kReferenceSprites)
    ->Arg(20 * kReferenceSprites)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceFrameScalar(benchmark::State& state) {
    FrameScene scene(int(state.range(0)), Rasterizer::Kernels::Scalar);
    timedLoop(state, [&] { scene.render(); });
}
BENCHMARK(BM_ReferenceFrameScalar)
    ->Arg(kReferenceSprites)
    ->Arg(4 * kReferenceSprites)
    ->Arg(20 * kReferenceSprites)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceFrameSdlSoftware(benchmark::State& state) {
    FrameScene scene(int(state.range(0)));
    // Declared after the scene and so destroyed before it, as its quads need. The timed part
    // replays recorded quads and does not go through Director::render() as the rasterizer's
    // benchmarks do.
    SdlSoftwareFrame sdl(scene);
    if (!sdl.ok()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    timedLoop(state, [&] { sdl.draw(); });
}
BENCHMARK(BM_ReferenceFrameSdlSoftware)
    ->Arg(kReferenceSprites)
    ->Arg(4 * kReferenceSprites)
    ->Arg(20 * kReferenceSprites)
    ->Unit(benchmark::kMillisecond);

// The same quads drawn by pixman, the standing peer (PixmanFrame.h).
void BM_ReferenceFramePixman(benchmark::State& state) {
    FrameScene scene(int(state.range(0)));
    const bench::RecordedFrame frame = scene.recorded();
    bench::PixmanFrame pixman(kWidth, kHeight);
    // Done once, ahead of the loop, so that the timing covers draw() alone.
    pixman.prepare(frame);
    timedLoop(state, [&] { pixman.draw(frame); });
    if (const char* folder = std::getenv("CRADLEKIN_BENCH_FRAMES")) {
        // The recording pass went to the recorder, so the rasterizer has to draw the scene once
        // before its frame is saved for comparison.
        scene.render();
        savePng(scene.rasterizer().frame(), std::string(folder) + "/reference-rasterizer.png");
        savePng(pixman.pixels(), std::string(folder) + "/reference-pixman.png");
    }
}
BENCHMARK(BM_ReferenceFramePixman)->Arg(kReferenceSprites)->Unit(benchmark::kMillisecond);

// Times each run by itself and returns the middle one, so a few runs disturbed by the system don't
// shift the result. nth_element puts just that element in its sorted place: with 101 runs it is
// index 50, with 50 runs on either side. runs must be at least 1.
template <class Op>
double medianMilliseconds(Op op, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        op();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// The three ways of drawing the reference frame, timed side by side (median
// of many frames each), with the ratios the rasterizer is judged by.
void BM_ReferenceFrameRatios(benchmark::State& state) {
    constexpr int kRuns = 101;
    double vector = 0, scalar = 0, sdl = 0;
    for (auto _ : state) {
        {
            // The inner block ends this scene before the scalar one is built below, since both
            // live in the one director.
            FrameScene scene(kReferenceSprites);
            vector = medianMilliseconds([&] { scene.render(); }, kRuns);
            SdlSoftwareFrame software(scene);
            if (software.ok()) sdl = medianMilliseconds([&] { software.draw(); }, kRuns);
            // To look at both pictures side by side: CRADLEKIN_BENCH_FRAMES=folder.
            if (const char* folder = std::getenv("CRADLEKIN_BENCH_FRAMES"); folder && software.ok()) {
                savePng(scene.rasterizer().frame(), std::string(folder) + "/reference-rasterizer.png");
                savePng(software.frame(), std::string(folder) + "/reference-sdl-software.png");
            }
        }
        FrameScene scene(kReferenceSprites, Rasterizer::Kernels::Scalar);
        scalar = medianMilliseconds([&] { scene.render(); }, kRuns);
    }
    // The floor is scaled from seconds to the milliseconds of the other figures.
    const double floor = bench::frameFloor().write * 1000;
    state.counters["vector_ms"] = vector;
    state.counters["scalar_ms"] = scalar;
    state.counters["sdl_software_ms"] = sdl;
    state.counters["write_floor_ms"] = floor;
    // Above 1 means the vector kernels are faster: 6 ms against 2 ms gives 3. Without an SDL
    // renderer sdl stays 0, and so does this ratio.
    state.counters["x_sdl_over_vector"] = sdl / vector;
    state.counters["x_scalar_over_vector"] = scalar / vector;
    state.counters["x_vector_over_floor"] = vector / floor;
    state.SetLabel(vectorTargetName());
}
// One iteration is enough, as the body repeats each drawing 101 times itself and a further pass
// would just overwrite the figures.
BENCHMARK(BM_ReferenceFrameRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference frame with each instruction set this CPU runs (the figure
// another machine would see with AVX2 or SSE4 alone).
void BM_ReferenceFrameEachTarget(benchmark::State& state) {
    constexpr int kRuns = 101;
    for (auto _ : state) {
        // The list is worked out once, before the first target is forced, so narrowing the choice
        // in the body doesn't shorten it.
        for (std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            // Forced before the scene is built, so that both setup and drawing run with this
            // target.
            hwy::SetSupportedTargetsForTest(target);
            FrameScene scene(kReferenceSprites);
            state.counters[std::string(hwy::TargetName(target)) + "_ms"] =
                medianMilliseconds([&] { scene.render(); }, kRuns);
        }
        // Zero lifts the restriction. Without it the benchmarks that follow in this process would
        // stay on the last target tried.
        hwy::SetSupportedTargetsForTest(0);
    }
}
BENCHMARK(BM_ReferenceFrameEachTarget)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame read back into an image, as a screenshot needs it.
void BM_RenderAndReadHeadlessFrame(benchmark::State& state) {
    FrameScene scene(kReferenceSprites);
    // The lambda reaches the scene through the director, so the local above is needed although it
    // is not named again. DoNotOptimize keeps the unused image from being optimized away.
    timedLoop(state, [] { benchmark::DoNotOptimize(Director::instance().snapshot()); });
}
BENCHMARK(BM_RenderAndReadHeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
