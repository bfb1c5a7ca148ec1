#pragma once
// Applies an easing curve to the whole of the wrapped action.
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

namespace engine {

class Eased : public IntervalAction {
public:
    static Eased* create(Easing kind, Action* inner);
    Eased(Easing kind, Action* inner);
    void start(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    Easing kind_;
    RefPtr<Action> inner_;
};

}  // namespace engine
