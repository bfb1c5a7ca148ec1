// cradlekin: plays the game in a window, or headless on the virtual clock.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/Window.h"
#include "desktop/harness/Autoplay.h"
#include "desktop/harness/CommandLine.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "desktop/harness/Script.h"
#include "engine/backends/curl/CurlHttpBackend.h"
#include "engine/backends/desktop/ConfigHostBackend.h"
#include "engine/backends/freetype/FreeTypeFontBackend.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/backends/settingsfile/FolderLock.h"
#include "engine/core/Director.h"
#include "engine/render/Rasterizer.h"
#include "engine/services/Http.h"
#include "examples/demo/DemoScene.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWindowWidth = 960, kWindowHeight = 640;
constexpr double kHeadlessDefaultSeconds = 10;
constexpr double kScreenshotEverySeconds = 2;

// The assets beside the program (a build's or an installed tree's), when no
// --assets is given.
void preferAssetsNextToBinary(harness::HostOptions& o, const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--assets" || a.rfind("--assets=", 0) == 0) return;
    if (char* base = SDL_GetBasePath()) {
        auto beside = harness::assetsBesideProgram(base);
        SDL_free(base);
        if (beside) o.run.assets = *beside;
    }
}

// A screenshot into the folder every couple of seconds of game time.
std::function<void()> periodicScreenshots(harness::Harness& h, const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return
        [&h, folder, every = std::lround(kScreenshotEverySeconds / engine::Director::instance().animationInterval())] {
            const long frame = h.frame();
            if (frame % every != 0) return;
            char name[32];
            std::snprintf(name, sizeof name, "shot-%06ld.png", frame);
            h.screenshotInBackground((fs::path(folder) / name).string());
        };
}

// The game (or with --demo the engine's demo), its lifecycle hooks connected.
void start(harness::Harness& h, const harness::HostOptions& o) {
    harness::connectLifecycle(h);
    h.launch(o.demo ? demo::runDemo : harness::launchGame);
}

int finish(harness::Harness& h, const harness::ScriptResult& result) {
    h.finishScreenshots();  // the periodic ones; each that could not be written is logged
    if (!result.ok) {
        std::fprintf(stderr, "cradlekin: %s\n", result.message.c_str());
        return 1;
    }
    return h.hasEnded() ? h.exitCode() : 0;
}

// Runs the script (if any), then the rest of the run's time: --seconds when
// given, else a run with a script ends with it, a headless run without one
// after 10 s, and a window without one stays until it is closed or the game
// ends.
harness::ScriptResult play(harness::Harness& h, const harness::HostOptions& o, const harness::Script* script,
                           bool windowed) {
    harness::ScriptResult result;
    if (script) result = script->run(h, o.seconds.value_or(0));
    if (!result.ok) return result;
    if (o.seconds) {
        if (h.time() < *o.seconds) h.wait(*o.seconds - h.time());
    } else if (windowed && !script) {
        while (!h.hasEnded()) h.step();
    } else if (!script) {
        h.wait(kHeadlessDefaultSeconds);
    }
    return result;
}

// Headless time runs as fast as the machine allows, except while a network
// transfer is under way: then a step takes as long as it would on a device,
// so answers arrive at a virtual time that makes sense.
void paceWhileTransfersRun() {
    auto& director = engine::Director::instance();
    if (director.http().inFlight() > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(director.animationInterval()));
}

int runHeadless(harness::HostOptions o, const harness::Script* script) {
    o.run.render = true;  // drawn only when a screenshot or capture needs the frame
    harness::Harness h(o.run);
    auto screenshots = o.screenshots.empty() ? std::function<void()>() : periodicScreenshots(h, o.screenshots);
    h.setStepHook([screenshots] {
        if (screenshots) screenshots();
        paceWhileTransfersRun();
    });
    start(h, o);
    return finish(h, play(h, o, script, false));
}

int runWindowed(harness::HostOptions o, std::unique_ptr<desktop::Window> window, const harness::Script* script) {
    o.run.render = false;
    o.run.soundDevice = [] { return std::make_unique<engine::SdlAudioBackend>(); };
    o.run.openUrls = true;
    harness::Harness h(o.run);
    if (o.drawAtWindowSize) window->drawAtWindowSize();
    h.useRenderer(&window->renderer());
    auto& director = engine::Director::instance();
    director.setRenderEveryFrame(true);
    auto screenshots = o.screenshots.empty() ? std::function<void()>() : periodicScreenshots(h, o.screenshots);
    h.setStepHook([&] {
        if (screenshots) screenshots();
        window->pumpEvents(h);
        window->waitForNextStep(director.animationInterval());
    });
    window->pumpEvents(h);
    start(h, o);
    return finish(h, play(h, o, script, true));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto line = harness::parseCommandLine(args, harness::defaultDataFolder());
    if (!line.options) {
        std::fprintf(stderr, "cradlekin: %s (try --help)\n", line.error.c_str());
        return 2;
    }
    harness::HostOptions o = *line.options;
    if (o.help) {
        std::fputs(harness::usage().c_str(), stdout);
        return 0;
    }
    // A host config nested deeper than any is refused like a bad option.
    if (!o.run.hostConfig.empty()) {
        const auto config = engine::ConfigHostBackend::read(o.run.hostConfig);
        if (config.tooDeep) {
            std::fprintf(stderr, "cradlekin: %s\n", config.problem.c_str());
            return 2;
        }
    }
    // One game a data folder: a second one would rewrite the first one's
    // settings from what it loaded and lose what the first saved since.
    engine::FolderLock dataFolder(o.run.data);
    if (!dataFolder.held()) {
        std::fprintf(stderr, "cradlekin: %s\n", dataFolder.problem().c_str());
        return 1;
    }
    preferAssetsNextToBinary(o, args);
    o.run.logToStderr = true;
    o.run.fonts = [] { return std::make_unique<engine::FreeTypeFontBackend>(); };
    // The host talks to the real network.
    o.run.network = [] { return std::make_unique<engine::CurlHttpBackend>(); };

    std::unique_ptr<harness::Script> script;
    if (o.autoplay && o.script.empty()) {
        script = std::make_unique<harness::Script>(harness::autoplayScript(o.screenshots));
        o.screenshots.clear();  // the scenario takes its own pictures
    } else if (!o.script.empty()) {
        try {
            script = std::make_unique<harness::Script>(harness::Script::load(o.script));
        } catch (const harness::ScriptError& e) {
            std::fprintf(stderr, "cradlekin: %s\n", e.what());
            return 2;
        }
    }

    if (!o.headless) {
        std::string why;
        if (auto window = desktop::Window::open(kWindowWidth, kWindowHeight, why))
            return runWindowed(o, std::move(window), script.get());
        if (o.screenshots.empty()) o.screenshots = (fs::path(o.run.data) / "screenshots").string();
        // With nothing to play, the game plays itself, so a first run shows the game and not only its menu.
        if (!script && !o.seconds && !o.demo) {
            script = std::make_unique<harness::Script>(harness::autoplayScript(o.screenshots));
            std::fprintf(stderr,
                         "cradlekin: no display can be opened (%s): the game plays itself headless, "
                         "its pictures go to %s\n",
                         why.c_str(), o.screenshots.c_str());
            o.screenshots.clear();  // the scenario takes its own pictures
            return runHeadless(o, script.get());
        }
        if (!o.seconds && !script) o.seconds = kHeadlessDefaultSeconds;
        const std::string length =
            o.seconds ? "for " + std::to_string(std::lround(*o.seconds)) + " s" : "until the script ends";
        std::fprintf(stderr, "cradlekin: no display can be opened (%s): running headless %s, screenshots in %s\n",
                     why.c_str(), length.c_str(), o.screenshots.c_str());
    }
    return runHeadless(o, script.get());
}
