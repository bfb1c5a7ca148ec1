/*
 * Ties one callback to the acceleration kind.
 */
#pragma once
// Answers the accelerometer's readings.
#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace engine {

class AccelerationListener : public EventListener {
public:
    static AccelerationListener* create(std::function<void(const Acceleration&)> fn);
    // The dispatcher picks listeners by kind and then uses static_cast, so this kind has to match
    // the class.
    AccelerationListener() : EventListener(ListenerKind::Acceleration) {}
    std::function<void(const Acceleration&)> onAcceleration;
};

}  // namespace engine
