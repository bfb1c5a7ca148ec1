/*
 * Clamps progress to 0..1 and maps it through piecewise formulas whose halves meet at 0.5.
 */
#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

double ease(Easing kind, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (kind) {
        case Easing::CubicInOut:
            if (t < 0.5) return 4 * t * t * t;
            return 1 - std::pow(-2 * t + 2, 3) / 2;
        case Easing::ExponentialInOut:
            // Pinned, since the formula alone gives 2^-10 / 2, about 0.0005, at t = 0.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5) return std::pow(2, 20 * t - 10) / 2;
            return (2 - std::pow(2, -20 * t + 10)) / 2;
        case Easing::BounceInOut:
            if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) / 2;
            return (1 + bounceOut(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace engine
