#pragma once
// The parsed timeline of a layout file: keyframe tracks addressed by node
// path and named frame ranges. Shared, read-only, by every Timeline action
// made from the same file.
#include <array>
#include <string>
#include <vector>

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Texture };

// How the segment from a key to the next one is shaped.
enum class KeyEase { Linear, Hold, InOut };

struct Keyframe {
    double frame = 0;
    // Numbers of the value: position/scale use [0..1], rotation/opacity [0],
    // color [0..2], visible [0] as 0 or 1.
    std::array<double, 3> numbers{};
    std::string text;  // texture
    KeyEase ease = KeyEase::Linear;
};

struct Track {
    std::string path;                   // as written, for messages
    std::vector<std::string> segments;  // path split at '/', empty = the root
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by frame
};

struct AnimationRange {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineData {
    std::string file;  // the layout file it came from, for messages
    double fps = 60;
    int duration = 0;  // frames; at least the last key's frame
    std::vector<AnimationRange> animations;
    std::vector<Track> tracks;

    const AnimationRange* animation(const std::string& name) const;
};

// Properties whose value is held from key to key, never blended.
bool isDiscrete(TrackProperty property);

// The track's value at a (possibly fractional) frame: the first key's value
// before it, the last key's after it, and in between the segment shaped by
// the ease of the key that starts it. Texture tracks answer through `text`.
struct SampledValue {
    std::array<double, 3> numbers{};
    const std::string* text = nullptr;
};
SampledValue sampleTrack(const Track& track, double frame);

}  // namespace engine
