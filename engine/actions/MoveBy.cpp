/*
 * Captures the position at start and sets it plus delta times progress, so rounding errors do not
 * build up between steps.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(double seconds, Vec2 delta) {
    auto* a = new MoveBy(seconds, delta);
    a->autorelease();
    return a;
}
void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
void MoveBy::update(double t) {
    target_->setPosition(from_ + delta_ * t);
}

}  // namespace engine
