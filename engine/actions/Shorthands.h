/*
 * Wraps the create() factories in short inline functions, so actions nest as expressions. Each
 * returns the autoreleased object as a plain Action*.
 */
#pragma once
// Shorthands that read like the scripts they appear in:
// seq({wait(0.3), call(fn)}), cubicInOut(MoveTo::create(...)).
#include <functional>
#include <vector>

#include "engine/actions/Callback.h"
#include "engine/actions/Eased.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Wait.h"

namespace engine {

inline Action* cubicInOut(Action* a) {
    return Eased::create(Easing::CubicInOut, a);
}
inline Action* exponentialInOut(Action* a) {
    return Eased::create(Easing::ExponentialInOut, a);
}
inline Action* bounceInOut(Action* a) {
    return Eased::create(Easing::BounceInOut, a);
}
// Null entries are skipped by Sequence, so an optional step can be passed as nullptr.
inline Action* seq(std::vector<Action*> actions) {
    return Sequence::create(std::move(actions));
}
inline Action* wait(double seconds) {
    return Wait::create(seconds);
}
inline Action* call(std::function<void()> fn) {
    return Callback::create(std::move(fn));
}
// Steps placed after this in a seq() are not reached by advance(), as it does not report done.
inline Action* forever(Action* a) {
    return RepeatForever::create(a);
}

}  // namespace engine
