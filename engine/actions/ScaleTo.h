#pragma once
// Scales a node to a factor (one for both axes, or one each).
#include "engine/actions/IntervalAction.h"

namespace engine {

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(double seconds, double s);
    static ScaleTo* create(double seconds, double sx, double sy);
    ScaleTo(double seconds, double sx, double sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    double fromX_ = 1, fromY_ = 1, toX_, toY_;
};

}  // namespace engine
