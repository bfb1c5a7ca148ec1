#pragma once
// Calls a function when its turn comes.
#include <functional>

#include "engine/actions/InstantAction.h"

namespace engine {

class Callback : public InstantAction {
public:
    static Callback* create(std::function<void()> fn);
    explicit Callback(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void fire() override;

private:
    std::function<void()> fn_;
};

}  // namespace engine
