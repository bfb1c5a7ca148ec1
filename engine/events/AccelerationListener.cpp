/*
 * Creates an autoreleased listener with its callback already in place; registering it remains the
 * caller's step.
 */
#include "engine/events/AccelerationListener.h"

namespace engine {

AccelerationListener* AccelerationListener::create(std::function<void(const Acceleration&)> fn) {
    auto* l = new AccelerationListener();
    l->onAcceleration = std::move(fn);
    l->autorelease();
    return l;
}

}  // namespace engine
