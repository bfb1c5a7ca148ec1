/*
 * Declares the opacity fade; the starting opacity is read in start(), so one object can be run
 * again from another level.
 */
#pragma once
// Fades a node to an opacity 0..255.
#include "engine/actions/IntervalAction.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(double seconds, int opacity);
    // Begins at the node's current opacity, not at 0.
    static FadeTo* fadeIn(double seconds) { return create(seconds, 255); }
    static FadeTo* fadeOut(double seconds) { return create(seconds, 0); }
    FadeTo(double seconds, int opacity) : IntervalAction(seconds), to_(opacity) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    int from_ = 255, to_;
};

}  // namespace engine
