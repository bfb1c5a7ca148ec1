/*
 * Declares a loop that ends only through stop(), since isDone() is false whatever the inner action
 * reports.
 */
#pragma once
// Runs an action again and again until stopped.
#include <limits>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* action) : inner_(action) {}
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    // Infinite, so the summed duration of a sequence that contains it is infinite too.
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    RefPtr<Action> inner_;
};

}  // namespace engine
