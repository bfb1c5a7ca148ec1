#pragma once
// Moves a node to a point.
#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(double seconds, Vec2 to);
    MoveTo(double seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, to_;
};

}  // namespace engine
