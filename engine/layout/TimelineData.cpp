/*
 * Looks up animations by name and computes a track's value at any frame, holding the first key's
 * value before it and the last key's after it.
 */
#include "engine/layout/TimelineData.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// The first match wins if names repeat. The pointer is into this object's vector.
const AnimationRange* TimelineData::animation(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool isDiscrete(TrackProperty property) {
    return property == TrackProperty::Visible || property == TrackProperty::Texture;
}

SampledValue sampleTrack(const Track& track, double frame) {
    SampledValue out;
    const auto& keys = track.keys;
    if (keys.empty()) return out;
    // First key whose frame lies beyond `frame`; the segment starts before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame + kTimeTolerance,
                                 [](double f, const Keyframe& k) { return f < k.frame; });
    if (next == keys.begin()) {
        out.numbers = keys.front().numbers;
        out.text = &keys.front().text;
        return out;
    }
    const Keyframe& from = *(next - 1);
    out.numbers = from.numbers;
    out.text = &from.text;
    // This return also guards the read of *next below.
    if (next == keys.end() || isDiscrete(track.property) || from.ease == KeyEase::Hold) return out;

    const Keyframe& to = *next;
    double t = (frame - from.frame) / (to.frame - from.frame);
    // The tolerance can select a key slightly ahead of frame, making t negative. Otherwise,
    // halfway between values 0 and 100, t is 0.5 and gives 50.
    t = std::clamp(t, 0.0, 1.0);
    if (from.ease == KeyEase::InOut) t = ease(Easing::CubicInOut, t);
    for (std::size_t i = 0; i < out.numbers.size(); ++i)
        out.numbers[i] = from.numbers[i] + (to.numbers[i] - from.numbers[i]) * t;
    return out;
}

}  // namespace engine
