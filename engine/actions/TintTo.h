#pragma once
// Tints a node to a colour.
#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class TintTo : public IntervalAction {
public:
    static TintTo* create(double seconds, Color3 to);
    TintTo(double seconds, Color3 to) : IntervalAction(seconds), to_(to) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Color3 from_, to_;
};

}  // namespace engine
