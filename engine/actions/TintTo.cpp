/*
 * Blends the three colour channels separately from the colour read at start.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(double seconds, Color3 to) {
    auto* a = new TintTo(seconds, to);
    a->autorelease();
    return a;
}
void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->color();
}
void TintTo::update(double t) {
    auto mix = [t](unsigned char a, unsigned char b) {
        // The bytes widen to int, so b - a may be negative: 200 to 100 at t = 0.25 gives 175.
        return static_cast<unsigned char>(std::lround(a + (b - a) * t));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

}  // namespace engine
