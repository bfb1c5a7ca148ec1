/*
 * Builds the cues that scripts are made of, without touching a stage: each function packs its
 * arguments into a payload and, where the cue acts on nodes, their paths. Nothing happens until a
 * ScriptRunner reads the result, so node and timeline names are not checked here. Cues own their
 * strings and nested scripts, which lets a script be stored, joined with + and run later.
 */
#include "activities/Script.h"

Script operator+(Script a, const Script& b) {
    // `a` is already a copy, so the script passed in stays as it was.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace cue {
namespace {
Cue make(cues::Payload what, std::vector<std::string> nodes = {}) {
    return Cue{std::move(what), std::move(nodes)};
}
}  // namespace

Cue wait(double seconds) {
    // A negative wait becomes 0 but remains a wait: ScriptRunner::run() still puts it, and the
    // cues after it, into the action sequence.
    return make(cues::Wait{seconds < 0 ? 0 : seconds});
}

Cue play(std::string timeline, std::string animation, bool loop) {
    return make(cues::Play{std::move(timeline), std::move(animation), loop});
}

Cue pause(std::string timeline, int frame) {
    return make(cues::PauseAt{std::move(timeline), frame});
}

Cue sound(std::string file) {
    return make(cues::Sound{std::move(file), false});
}

Cue soundLoop(std::string file) {
    return make(cues::Sound{std::move(file), true});
}

Cue stopSounds() {
    return make(cues::StopSounds{});
}

Cue randomSound(std::string folder, int count) {
    return make(cues::RandomSound{std::move(folder), count});
}

Cue praise() {
    return make(cues::Praise{});
}
Cue celebrate() {
    return make(cues::Celebrate{});
}

Cue arm(int step, int item) {
    return make(cues::Arm{step, item, true});
}

Cue disarm(int step, int item) {
    return make(cues::Arm{step, item, false});
}

Script armItems(int step, int first, int last) {
    Script s;
    // Both ends are included: armItems(3, 1, 2) gives arm(3, 1) and arm(3, 2). With `first` above
    // `last` the script is empty.
    for (int item = first; item <= last; ++item) s.push_back(arm(step, item));
    return s;
}

Cue handAt(engine::Vec2 position) {
    return make(cues::HandAt{position});
}

Cue showHand() {
    return make(cues::Hand{true});
}
Cue hideHand() {
    return make(cues::Hand{false});
}

Cue show(std::string node) {
    return make(cues::Visibility{true}, {std::move(node)});
}
Cue show(Names nodes) {
    // The paths are copied into the cue's vector, because an initializer_list only refers to an
    // array that ends with the calling expression.
    return make(cues::Visibility{true}, nodes);
}
Cue hide(std::string node) {
    return make(cues::Visibility{false}, {std::move(node)});
}
Cue hide(Names nodes) {
    return make(cues::Visibility{false}, nodes);
}

Cue move(std::string node, double seconds, engine::Vec2 to) {
    return make(cues::Move{seconds, to}, {std::move(node)});
}

Cue place(std::string node, engine::Vec2 at) {
    return make(cues::Place{at}, {std::move(node)});
}

Cue scaleTo(std::string node, double value) {
    // The braces form a list of one and so pick the Names overload; passing the bare string would
    // call this function again without end.
    return scaleTo({std::move(node)}, value);
}
Cue scaleTo(Names nodes, double value) {
    return make(cues::Scale{value}, nodes);
}

Cue pulse(std::string node) {
    return make(cues::Pulse{}, {std::move(node)});
}
Cue pulse(Names nodes) {
    return make(cues::Pulse{}, nodes);
}
Cue stopActions(std::string node) {
    return make(cues::StopActions{}, {std::move(node)});
}

Cue opacityBy(std::string node, int delta) {
    return opacityBy({std::move(node)}, delta);
}
Cue opacityBy(Names nodes, int delta) {
    return make(cues::OpacityBy{delta}, nodes);
}

Cue opacityTo(std::string node, int value) {
    return opacityTo({std::move(node)}, value);
}
Cue opacityTo(Names nodes, int value) {
    return make(cues::Opacity{value}, nodes);
}

Cue fadeTo(std::string node, double seconds, int value) {
    return make(cues::FadeTo{seconds, value}, {std::move(node)});
}

Cue emitterStart(std::string node) {
    return make(cues::Emitter{true}, {std::move(node)});
}
Cue emitterStop(std::string node) {
    return make(cues::Emitter{false}, {std::move(node)});
}

Cue texture(std::string sprite, std::string picture) {
    return texture({std::move(sprite)}, std::move(picture));
}
Cue texture(Names sprites, std::string picture) {
    return make(cues::Texture{std::move(picture)}, sprites);
}

Cue gateOpen() {
    return make(cues::Gate{true});
}
Cue gateClose() {
    return make(cues::Gate{false});
}

Cue on(std::string node, Script script) {
    // The inner script is stored whole within the cue, with its own waits, which do not delay the
    // outer script.
    return make(cues::RunOn{std::move(script)}, {std::move(node)});
}

Cue startIdle() {
    return make(cues::Idle{});
}

Cue ending() {
    return make(cues::Ending{});
}

Cue run(std::function<void()> fn) {
    // The function is copied along with its cue, so whatever it captures must be copyable, and
    // what it refers to must live until the cue has run.
    return make(cues::Run{std::move(fn)});
}

}  // namespace cue
