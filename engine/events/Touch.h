#pragma once
// One finger on the screen, in window pixels and in design space; the
// director fills both as the finger goes down and moves.
#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 viewLocation;  // window pixels, origin top left
    Vec2 viewPrevious;
    Vec2 viewStart;
    Vec2 designLocation;  // design space, origin bottom left
    Vec2 designPrevious;
    Vec2 designStart;
    Vec2 locationInView() const { return viewLocation; }
    Vec2 location() const { return designLocation; }
    Vec2 previousLocation() const { return designPrevious; }
    Vec2 startLocation() const { return designStart; }
};

// Where in its life a touch is when it reaches the listeners.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
