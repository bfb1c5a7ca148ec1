#pragma once
// Where the device surface takes its frames from: the one place that knows
// how the engine hands a drawn frame over, so another renderer changes this
// file only.
#include "engine/render/Image.h"

// The running game drawn as it stands now, at the renderer's output size.
engine::Image currentFrame();
