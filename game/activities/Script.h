#pragma once
// Step scripts written as data: a short list of cues such as
//   wait(0.3), mainOnce("bpIn"), wait(1.5), arm(2), handAt({525, 194})
// that the activity frame turns into one engine action sequence.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class ActivityFrame;

struct Cue {
    double seconds = -1;  // >= 0: a wait of that long; otherwise `act` runs
    std::function<void(ActivityFrame&)> act;
};

using Script = std::vector<Cue>;

namespace cue {
Cue wait(double seconds);
// Animations on a timeline the scene registered by role ("main", "hint").
Cue play(std::string role, std::string animation, bool loop);
inline Cue mainOnce(std::string animation) { return play("main", std::move(animation), false); }
inline Cue mainLoop(std::string animation) { return play("main", std::move(animation), true); }
inline Cue hintLoop(std::string animation) { return play("hint", std::move(animation), true); }
Cue pause(std::string role, int frame);
Cue sound(std::string file);
Cue soundLoop(std::string file);
Cue praise();
Cue arm(int step);
Cue handAt(engine::Vec2 position);
Cue show(std::string node);
Cue hide(std::string node);
Cue ending();
Cue run(std::function<void(ActivityFrame&)> fn);
}  // namespace cue
