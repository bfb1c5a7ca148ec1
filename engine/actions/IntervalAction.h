#pragma once
// An action with a duration; subclasses implement update(t).
#include "engine/actions/Action.h"

namespace engine {

class IntervalAction : public Action {
public:
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0;
};

}  // namespace engine
