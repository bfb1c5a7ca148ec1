/*
 * Funnels advance() and update() into one fire() per start.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::start(Node* target) {
    Action::start(target);
    fired_ = false;
}

double InstantAction::advance(double dt) {
    if (!done_ && !stopped_) update(1.0);
    return dt;
}

void InstantAction::update(double t) {
    if (fired_ || stopped_ || t < 1.0 - kTimeTolerance) return;
    // Set before fire() so that a nested call returns early.
    fired_ = true;
    done_ = true;
    fire();
}

}  // namespace engine
