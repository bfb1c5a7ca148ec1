/*
 * Blends each axis on its own from the scale read at start to its target.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(double seconds, double s) {
    return create(seconds, s, s);
}
ScaleTo* ScaleTo::create(double seconds, double sx, double sy) {
    auto* a = new ScaleTo(seconds, sx, sy);
    a->autorelease();
    return a;
}
void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(double t) {
    // For x from 1 to 3 at t = 0.5 this sets 2.
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

}  // namespace engine
