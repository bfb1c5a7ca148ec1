#pragma once
// Answers the touches that begin on it; true from onBegan claims the touch.
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    TouchListener() : EventListener(ListenerKind::Touch) {}
    std::function<bool(Touch&)> onBegan;
    std::function<void(Touch&)> onMoved, onEnded, onCancelled;
    void setSwallowTouches(bool on) { swallows_ = on; }
    bool swallowsTouches() const { return swallows_; }

private:
    friend class EventDispatcher;
    bool swallows_ = false;
    std::vector<int> claimed_;  // touch ids this listener answered true to
};

}  // namespace engine
