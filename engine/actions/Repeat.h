#pragma once
// Runs an action a given number of times.
#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

namespace engine {

class Repeat : public IntervalAction {
public:
    static Repeat* create(Action* action, int times);
    Repeat(Action* action, int times);
    void start(Node* target) override;
    double advance(double dt) override;
    void update(double t) override;
    void stop() override;

private:
    RefPtr<Action> inner_;
    int times_;
    int count_ = 0;
};

}  // namespace engine
