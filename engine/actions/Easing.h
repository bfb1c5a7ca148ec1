#pragma once
// The easing curves: progress 0..1 in, eased progress out.

namespace engine {

enum class Easing { CubicInOut, ExponentialInOut, BounceInOut };
double ease(Easing kind, double t);

}  // namespace engine
