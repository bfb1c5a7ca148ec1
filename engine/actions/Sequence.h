#pragma once
// Runs its actions one after another; leftover time carries into the next.
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

namespace engine {

class Sequence : public IntervalAction {
public:
    static Sequence* create(std::vector<Action*> actions);
    explicit Sequence(std::vector<Action*> actions);
    void start(Node* target) override;
    double advance(double dt) override;
    void update(double t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> starts_;
    std::size_t index_ = 0;
    bool childStarted_ = false;
    int eased_ = -1;  // child reached by update(t)
    void startChild(std::size_t i);
};

}  // namespace engine
