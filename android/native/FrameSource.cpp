#include "android/native/FrameSource.h"

#include "engine/core/Director.h"

// Drawn on demand: what a frame shows never depends on whether the frames
// before it were drawn, so a host that skips some loses nothing.
engine::Image currentFrame() {
    return engine::Director::instance().snapshot();
}
