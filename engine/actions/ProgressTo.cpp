/*
 * Blends a bar's percentage from its value at start to the target.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/scene/Sprite.h"

namespace engine {

ProgressTo* ProgressTo::create(double seconds, double percentage) {
    auto* a = new ProgressTo(seconds, percentage);
    a->autorelease();
    return a;
}
void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    auto* bar = dynamic_cast<ProgressBar*>(target);
    from_ = bar ? bar->percentage() : 0;
}
void ProgressTo::update(double t) {
    // On a node that is not a ProgressBar the cast gives null and the action only uses up its
    // time.
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
