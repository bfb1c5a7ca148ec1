/*
 * Blends from the position read at start to a fixed point; progress 0.25 from 0 to 100 gives 25.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(double seconds, Vec2 to) {
    auto* a = new MoveTo(seconds, to);
    a->autorelease();
    return a;
}
void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
void MoveTo::update(double t) {
    target_->setPosition(from_ + (to_ - from_) * t);
}

}  // namespace engine
