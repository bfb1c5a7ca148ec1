#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(Action* action) {
    auto* a = new RepeatForever(action);
    a->autorelease();
    return a;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (inner_) inner_->start(target);
}

double RepeatForever::advance(double dt) {
    if (!inner_ || stopped_) return 0;
    RefPtr<Action> keep(this);
    // A cycle that takes no time would spin; such a cycle runs once a step.
    for (int cycles = 0; cycles < 1000; ++cycles) {
        dt = inner_->advance(dt);
        if (stopped_ || !inner_->isDone()) return 0;
        inner_->start(target_);
        if (inner_->duration() <= kTimeTolerance) return 0;
    }
    return 0;
}

void RepeatForever::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

}  // namespace engine
