/*
 * Blends opacity from the value read at start to the target and rounds it: 255 to 0 at t = 0.5
 * gives 128.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(double seconds, int opacity) {
    auto* a = new FadeTo(seconds, opacity);
    a->autorelease();
    return a;
}
void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->opacity();
}
void FadeTo::update(double t) {
    target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
}

}  // namespace engine
