#pragma once
// Does nothing for a while: the pause between two actions of a sequence.
#include "engine/actions/IntervalAction.h"

namespace engine {

class Wait : public IntervalAction {
public:
    static Wait* create(double seconds);
    explicit Wait(double seconds) : IntervalAction(seconds) {}
};

}  // namespace engine
