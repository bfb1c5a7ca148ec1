#pragma once
// Moves a node by an offset from where it starts.
#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(double seconds, Vec2 delta);
    MoveBy(double seconds, Vec2 delta) : IntervalAction(seconds), delta_(delta) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, delta_;
};

}  // namespace engine
