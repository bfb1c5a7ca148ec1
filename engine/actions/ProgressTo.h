#pragma once
// Runs on a ProgressBar: its percentage moves to the given value.
#include "engine/actions/IntervalAction.h"

namespace engine {

class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(double seconds, double percentage);
    ProgressTo(double seconds, double percentage) : IntervalAction(seconds), to_(percentage) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    double from_ = 0, to_;
};

}  // namespace engine
