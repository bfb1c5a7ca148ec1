#pragma once
// Scripts written as data: a short list of cues such as
//   wait(0.3), once("main", "bpIn"), wait(1.5), arm(2), handAt({525, 194})
// read by one runner (ScriptRunner) on any stage, so an activity, a popup or
// a menu can write its sequences the same way. A cue is a plain value: the
// nodes it acts on and a payload of its kind, which names what it holds (a
// step, a frame, a count, an opacity); `run` is the escape for the rare step
// no cue describes.
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "activities/CuePayload.h"

struct Cue {
    cues::Payload what;
    // The nodes the cue acts on, by path: "grid/btn1" narrows, "." is the
    // stage's own node; empty for a cue that acts on none.
    std::vector<std::string> nodes;

    bool isWait() const { return std::holds_alternative<cues::Wait>(what); }
    // The payload when the cue is of kind P, else nullptr.
    template <class P>
    const P* as() const {
        return std::get_if<P>(&what);
    }
};

// `Script`, a list of cues, is declared with the payloads, as one of them
// holds a script of its own.

// Scripts put together: a + b runs a's cues, then b's.
Script operator+(Script a, const Script& b);

namespace cue {
using Names = std::initializer_list<std::string>;

Cue wait(double seconds);
// Timelines by the name the stage registered them under ("main", "hint", "spa", ...).
Cue play(std::string timeline, std::string animation, bool loop);
inline Cue once(std::string timeline, std::string animation) {
    return play(std::move(timeline), std::move(animation), false);
}
inline Cue loop(std::string timeline, std::string animation) {
    return play(std::move(timeline), std::move(animation), true);
}
inline Cue mainOnce(std::string animation) {
    return once("main", std::move(animation));
}
inline Cue mainLoop(std::string animation) {
    return loop("main", std::move(animation));
}
inline Cue hintLoop(std::string animation) {
    return loop("hint", std::move(animation));
}
Cue pause(std::string timeline, int frame);

Cue sound(std::string file);
Cue soundLoop(std::string file);
Cue stopSounds();
// One of `count` numbered lines of a folder ("sounds/tool/dress/" 0 to 4),
// drawn from the engine's seeded generator; other effects go on.
Cue randomSound(std::string folder, int count);
Cue praise();
Cue celebrate();

// Steps, and the items of a counted step (item 1, 2, ...).
Cue arm(int step, int item = 0);
Cue disarm(int step, int item = 0);
// Every item from `first` to `last` of a counted step.
Script armItems(int step, int first, int last);

Cue handAt(engine::Vec2 position);
Cue showHand();
Cue hideHand();

Cue show(std::string node);
Cue show(Names nodes);
Cue hide(std::string node);
Cue hide(Names nodes);
Cue move(std::string node, double seconds, engine::Vec2 to);
Cue place(std::string node, engine::Vec2 at);
Cue scaleTo(std::string node, double value);
Cue scaleTo(Names nodes, double value);
Cue pulse(std::string node);
Cue pulse(Names nodes);
Cue stopActions(std::string node);
Cue opacityBy(std::string node, int delta);
Cue opacityBy(Names nodes, int delta);
Cue opacityTo(std::string node, int value);
Cue opacityTo(Names nodes, int value);
Cue fadeTo(std::string node, double seconds, int value);
Cue emitterStart(std::string node);
Cue emitterStop(std::string node);
Cue texture(std::string sprite, std::string picture);
Cue texture(Names sprites, std::string picture);

Cue gateOpen();
Cue gateClose();

// Starts a script on another node; this script goes on at once. Home and
// next stop the layer's actions only, so a script on a node outlives them.
Cue on(std::string node, Script script);
// The idle animations of the characters, repeated until the layer stops.
Cue startIdle();
Cue ending();
Cue run(std::function<void()> fn);
}  // namespace cue
