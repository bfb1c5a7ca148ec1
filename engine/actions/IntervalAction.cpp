/*
 * Turns elapsed time into progress for update() and hands back the surplus.
 */
#include "engine/actions/IntervalAction.h"

#include <algorithm>

namespace engine {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    if (done_ || stopped_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeTolerance) {
        update(1.0);
        done_ = true;
        // With duration 1 and elapsed 1.2, 0.2 goes back to the caller.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return 0;
}

}  // namespace engine
