#pragma once
// What each kind of cue holds (Cue::what in activities/Script.h), each number
// named for what it is. The kinds are the alternatives of one variant, so the
// runner's visit names every kind, and a kind it forgets does not compile.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"

struct Cue;
using Script = std::vector<Cue>;

// What each kind of cue holds, each number named for what it is.
namespace cues {
struct Wait {
    double seconds = 0;
};
// Timeline `timeline` plays `animation`, once or looping.
struct Play {
    std::string timeline, animation;
    bool loop = false;
};
// Timeline `timeline` goes to `frame` and pauses there.
struct PauseAt {
    std::string timeline;
    int frame = 0;
};
struct Sound {
    std::string file;
    bool loop = false;
};
// Every effect stops.
struct StopSounds {};
// `folder` + N + ".mp3", N drawn from 0 to `count` - 1.
struct RandomSound {
    std::string folder;
    int count = 0;
};
// The stage's praise: effects stop, celebration, a voice line.
struct Praise {};
// The celebration particle starts afresh.
struct Celebrate {};
// Step `step` (its item `item` when not 0) accepts touches, or no longer.
struct Arm {
    int step = 0;
    int item = 0;
    bool on = true;
};
// The hand pointer shows at `position`.
struct HandAt {
    engine::Vec2 position;
};
// The hand pointer shows where it is, or hides.
struct Hand {
    bool visible = true;
};
// The cue's nodes become visible, or invisible.
struct Visibility {
    bool visible = true;
};
// The cue's nodes move to `to` in `seconds` (not waited for).
struct Move {
    double seconds = 0;
    engine::Vec2 to;
};
// The cue's nodes are put at `at` at once.
struct Place {
    engine::Vec2 at;
};
struct Scale {
    double scale = 1;
};
// The cue's nodes pulse endlessly (0.3 s, 1.1, 1.0).
struct Pulse {};
struct StopActions {};
// The cue's nodes change their opacity by `delta` (signed).
struct OpacityBy {
    int delta = 0;
};
struct Opacity {
    int opacity = 255;
};
// The cue's nodes fade to `opacity` in `seconds` (not waited for).
struct FadeTo {
    double seconds = 0;
    int opacity = 255;
};
// The cue's particle emitters start afresh, or stop.
struct Emitter {
    bool start = true;
};
// The cue's sprites show `picture`.
struct Texture {
    std::string picture;
};
// The scene touch gate opens, or closes.
struct Gate {
    bool open = true;
};
// `script` starts on the cue's node ("." the stage's own); this script goes on.
struct RunOn {
    Script script;
};
// The stage's idle animations start (girlAni).
struct Idle {};
// The stage's ending (the level-complete popup).
struct Ending {};
struct Run {
    std::function<void()> fn;
};

using Payload = std::variant<Wait, Play, PauseAt, Sound, StopSounds, RandomSound, Praise, Celebrate, Arm, HandAt, Hand,
                             Visibility, Move, Place, Scale, Pulse, StopActions, OpacityBy, Opacity, FadeTo, Emitter,
                             Texture, Gate, RunOn, Idle, Ending, Run>;
}  // namespace cues
