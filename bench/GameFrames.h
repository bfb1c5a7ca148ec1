#pragma once
// Frames of the real game: the headless autoplay (every activity played to
// its popup) with the quads of one frame recorded every 2 s of play, for
// replaying through our rasterizer and through a peer at any output size.
#include <vector>

#include "QuadRecorder.h"

namespace bench {

// Recorded once per program, on first use; empty (and a line on stderr)
// when the autoplay fails.
const std::vector<RecordedFrame>& recordedGameFrames();

}  // namespace bench
