/*
 * Restarts one inner action until count_ reaches times_. advance() passes leftover time from cycle
 * to cycle, while update() works out the cycle from overall progress; both share count_, which
 * start() resets.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(Action* action, int times) {
    auto* a = new Repeat(action, times);
    a->autorelease();
    return a;
}

Repeat::Repeat(Action* action, int times)
    : IntervalAction(action ? action->duration() * std::max(times, 0) : 0),
      inner_(action),
      times_(std::max(times, 0)) {}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->start(target);
}

double Repeat::advance(double dt) {
    if (done_ || stopped_) return dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    RefPtr<Action> keep(this);
    while (count_ < times_) {
        dt = inner_->advance(dt);
        // A callback inside the inner action may have stopped this one.
        if (stopped_) return 0;
        if (!inner_->isDone()) return 0;
        if (++count_ < times_) inner_->start(target_);
    }
    done_ = true;
    return dt;
}

void Repeat::update(double t) {
    if (!inner_ || times_ == 0) return;
    double at = t * times_;
    // Three times at t = 0.5 gives at = 1.5: cycle 0 is finished and cycle 1 gets 0.5. At t = 1
    // the cap keeps cycle at 2, which then gets 1.
    int cycle = std::min(static_cast<int>(std::floor(at + kTimeTolerance)), times_ - 1);
    while (count_ < cycle) {
        inner_->update(1.0);
        ++count_;
        inner_->start(target_);
    }
    inner_->update(std::clamp(at - cycle, 0.0, 1.0));
}

void Repeat::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

}  // namespace engine
