/*
 * Builds an autoreleased pause; IntervalAction does all the timing.
 */
#include "engine/actions/Wait.h"

namespace engine {

Wait* Wait::create(double seconds) {
    auto* a = new Wait(seconds);
    a->autorelease();
    return a;
}

}  // namespace engine
