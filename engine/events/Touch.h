#pragma once
// One finger on the screen, in window pixels and in design space.
#include "engine/core/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 viewLocation;  // window pixels, origin top left
    Vec2 viewPrevious;
    Vec2 viewStart;
    Vec2 locationInView() const { return viewLocation; }
    // Location in design space (origin bottom left).
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
};

// Where in its life a touch is when it reaches the listeners.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
