/*
 * Forwards start, progress and stop to the inner action, bending progress through ease() on the
 * way; IntervalAction does the timing over the inner duration.
 */
#include "engine/actions/Eased.h"

namespace engine {

Eased* Eased::create(Easing kind, Action* inner) {
    auto* a = new Eased(kind, inner);
    a->autorelease();
    return a;
}

// A null inner action gives zero duration.
Eased::Eased(Easing kind, Action* inner) : IntervalAction(inner ? inner->duration() : 0), kind_(kind), inner_(inner) {}

void Eased::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void Eased::update(double t) {
    if (inner_) inner_->update(ease(kind_, t));
}

void Eased::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

}  // namespace engine
