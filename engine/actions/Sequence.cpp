/*
 * Plays children in order by one of two routes. advance() walks index_ forward with real time,
 * starting a child only when its turn comes; update() maps overall progress to a child through
 * starts_ and can go back. The routes keep separate cursors, index_ and eased_, both reset by
 * start().
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
double totalDuration(const std::vector<Action*>& actions) {
    double sum = 0;
    for (auto* a : actions)
        if (a) sum += a->duration();
    return sum;
}
}  // namespace

Sequence* Sequence::create(std::vector<Action*> actions) {
    auto* a = new Sequence(std::move(actions));
    a->autorelease();
    return a;
}

Sequence::Sequence(std::vector<Action*> actions) : IntervalAction(totalDuration(actions)) {
    double at = 0;
    for (auto* a : actions) {
        // Skipped for both vectors, which keeps their indexes aligned.
        if (!a) continue;
        actions_.emplace_back(a);
        starts_.push_back(at);
        at += a->duration();
    }
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    index_ = 0;
    childStarted_ = false;
    eased_ = -1;
}

void Sequence::startChild(std::size_t i) {
    actions_[i]->start(target_);
}

double Sequence::advance(double dt) {
    if (done_ || stopped_) return dt;
    RefPtr<Action> keep(this);
    elapsed_ += dt;
    while (index_ < actions_.size()) {
        Action* child = actions_[index_].get();
        if (!childStarted_) {
            // Started late so that it reads the state the previous child left on the node.
            startChild(index_);
            childStarted_ = true;
        }
        dt = child->advance(dt);
        if (stopped_) return 0;
        if (!child->isDone()) return 0;
        ++index_;
        childStarted_ = false;
    }
    done_ = true;
    return dt;
}

void Sequence::update(double t) {
    // Driven by an easing: progress may move either way.
    if (actions_.empty() || stopped_) return;
    RefPtr<Action> keep(this);
    const double at = t * duration_;
    int targetIndex = static_cast<int>(actions_.size()) - 1;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        double end = starts_[i] + actions_[i]->duration();
        // With children of 1, 0 and 2 seconds, at = 1 picks the third; the loop below then
        // completes the zero-length second.
        if (at < end - kTimeTolerance) {
            targetIndex = static_cast<int>(i);
            break;
        }
    }
    if (t >= 1.0 - kTimeTolerance) targetIndex = static_cast<int>(actions_.size()) - 1;
    if (targetIndex > eased_) {
        for (int i = std::max(eased_, 0); i < targetIndex; ++i) {
            // The child at eased_ is already started; starting it again would reset its origin
            // midway.
            if (i > eased_ || eased_ < 0) startChild(i);
            actions_[i]->update(1.0);
            if (stopped_) return;
        }
        startChild(targetIndex);
    } else if (targetIndex < eased_) {
        // Rewinds in reverse order, so the node passes back through the earlier starting states.
        for (int i = eased_; i > targetIndex; --i) actions_[i]->update(0.0);
    }
    eased_ = targetIndex;
    Action* child = actions_[targetIndex].get();
    double d = child->duration();
    double local = d > 0 ? (at - starts_[targetIndex]) / d : 1.0;
    child->update(std::clamp(local, 0.0, 1.0));
}

void Sequence::stop() {
    Action::stop();
    for (auto& a : actions_) a->stop();
}

}  // namespace engine
