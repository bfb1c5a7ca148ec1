#pragma once
// An action that happens at once; its leftover time is all of dt.
#include "engine/actions/Action.h"

namespace engine {

class InstantAction : public Action {
public:
    double advance(double dt) override;
    void update(double t) override;
    void start(Node* target) override;

protected:
    virtual void fire() = 0;

private:
    bool fired_ = false;
};

}  // namespace engine
