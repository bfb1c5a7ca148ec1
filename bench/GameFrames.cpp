/*
 * Plays the scripted game without drawing and, from the harness's step hook, renders a frame into
 * a QuadRecorder every two seconds of harness time. The result is kept in a static, so later calls
 * get the same list, even an empty one after a failure.
 */
#include "GameFrames.h"

#include <cstdio>

#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/core/Director.h"

namespace bench {
namespace {

constexpr double kSecondsBetweenFrames = 2;

std::vector<RecordedFrame> record() {
    std::vector<RecordedFrame> frames;
    harness::Options o;
    o.assets = CRADLEKIN_ASSETS;
    o.render = false;  // nothing is drawn but the recorded frames
    harness::Harness h(o);
    QuadRecorder recorder;
    double next = kSecondsBetweenFrames;
    h.setStepHook([&] {
        // The small tolerance lets a time that rounding left just under 2 still count as 2.
        if (h.time() + 1e-9 < next) return;
        next += kSecondsBetweenFrames;
        engine::Director& director = engine::Director::instance();
        // Put back straight after the recording, so the recorder gets only this one render.
        engine::Renderer* before = director.renderer();
        director.setRenderer(&recorder);
        director.render();
        director.setRenderer(before);
        frames.push_back(std::move(recorder.frame));
    });
    const harness::Script script = harness::autoplayScript("");
    harness::connectLifecycle(h);
    h.launch(harness::launchGame);
    if (const harness::ScriptResult result = script.run(h); !result.ok) {
        std::fprintf(stderr, "game frames: the autoplay failed: %s\n", result.message.c_str());
        return {};
    }
    return frames;
}

}  // namespace

const std::vector<RecordedFrame>& recordedGameFrames() {
    static const std::vector<RecordedFrame> frames = record();
    return frames;
}

}  // namespace bench
