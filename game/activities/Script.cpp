#include "activities/Script.h"

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace cue {
namespace {
Cue make(Cue::Kind kind) {
    Cue c;
    c.kind = kind;
    return c;
}

Cue onNodes(Cue::Kind kind, std::vector<std::string> nodes) {
    Cue c = make(kind);
    c.nodes = std::move(nodes);
    return c;
}
}  // namespace

Cue wait(double seconds) {
    Cue c = make(Cue::Kind::Wait);
    c.seconds = seconds < 0 ? 0 : seconds;
    return c;
}

Cue play(std::string timeline, std::string animation, bool loop) {
    Cue c = make(Cue::Kind::Play);
    c.name = std::move(timeline);
    c.animation = std::move(animation);
    c.loop = loop;
    return c;
}

Cue pause(std::string timeline, int frame) {
    Cue c = make(Cue::Kind::PauseAt);
    c.name = std::move(timeline);
    c.value = frame;
    return c;
}

Cue sound(std::string file) {
    Cue c = make(Cue::Kind::Sound);
    c.name = std::move(file);
    return c;
}

Cue soundLoop(std::string file) {
    Cue c = sound(std::move(file));
    c.loop = true;
    return c;
}

Cue stopSounds() {
    return make(Cue::Kind::StopSounds);
}

Cue randomSound(std::string folder, int count) {
    Cue c = make(Cue::Kind::RandomSound);
    c.name = std::move(folder);
    c.value = count;
    return c;
}

Cue praise() {
    return make(Cue::Kind::Praise);
}
Cue celebrate() {
    return make(Cue::Kind::Celebrate);
}

Cue arm(int step, int item) {
    Cue c = make(Cue::Kind::Arm);
    c.value = step;
    c.item = item;
    return c;
}

Cue disarm(int step, int item) {
    Cue c = arm(step, item);
    c.kind = Cue::Kind::Disarm;
    return c;
}

Script armItems(int step, int first, int last) {
    Script s;
    for (int item = first; item <= last; ++item) s.push_back(arm(step, item));
    return s;
}

Cue handAt(engine::Vec2 position) {
    Cue c = make(Cue::Kind::HandAt);
    c.point = position;
    return c;
}

Cue showHand() {
    return make(Cue::Kind::ShowHand);
}
Cue hideHand() {
    return make(Cue::Kind::HideHand);
}

Cue show(std::string node) {
    return onNodes(Cue::Kind::Show, {std::move(node)});
}
Cue show(Names nodes) {
    return onNodes(Cue::Kind::Show, nodes);
}
Cue hide(std::string node) {
    return onNodes(Cue::Kind::Hide, {std::move(node)});
}
Cue hide(Names nodes) {
    return onNodes(Cue::Kind::Hide, nodes);
}

Cue move(std::string node, double seconds, engine::Vec2 to) {
    Cue c = onNodes(Cue::Kind::Move, {std::move(node)});
    c.seconds = seconds;
    c.point = to;
    return c;
}

Cue place(std::string node, engine::Vec2 at) {
    Cue c = onNodes(Cue::Kind::Place, {std::move(node)});
    c.point = at;
    return c;
}

Cue scaleTo(std::string node, double value) {
    return scaleTo({std::move(node)}, value);
}
Cue scaleTo(Names nodes, double value) {
    Cue c = onNodes(Cue::Kind::Scale, nodes);
    c.amount = value;
    return c;
}

Cue pulse(std::string node) {
    return onNodes(Cue::Kind::Pulse, {std::move(node)});
}
Cue pulse(Names nodes) {
    return onNodes(Cue::Kind::Pulse, nodes);
}
Cue stopActions(std::string node) {
    return onNodes(Cue::Kind::StopActions, {std::move(node)});
}

Cue opacityBy(std::string node, int delta) {
    return opacityBy({std::move(node)}, delta);
}
Cue opacityBy(Names nodes, int delta) {
    Cue c = onNodes(Cue::Kind::OpacityBy, nodes);
    c.value = delta;
    return c;
}

Cue opacityTo(std::string node, int value) {
    return opacityTo({std::move(node)}, value);
}
Cue opacityTo(Names nodes, int value) {
    Cue c = onNodes(Cue::Kind::Opacity, nodes);
    c.value = value;
    return c;
}

Cue fadeTo(std::string node, double seconds, int value) {
    Cue c = onNodes(Cue::Kind::FadeTo, {std::move(node)});
    c.seconds = seconds;
    c.value = value;
    return c;
}

Cue emitterStart(std::string node) {
    return onNodes(Cue::Kind::EmitterStart, {std::move(node)});
}
Cue emitterStop(std::string node) {
    return onNodes(Cue::Kind::EmitterStop, {std::move(node)});
}

Cue texture(std::string sprite, std::string picture) {
    return texture({std::move(sprite)}, std::move(picture));
}
Cue texture(Names sprites, std::string picture) {
    Cue c = onNodes(Cue::Kind::Texture, sprites);
    c.name = std::move(picture);
    return c;
}

Cue gateOpen() {
    return make(Cue::Kind::GateOpen);
}
Cue gateClose() {
    return make(Cue::Kind::GateClose);
}

Cue on(std::string node, Script script) {
    Cue c = onNodes(Cue::Kind::RunOn, {std::move(node)});
    c.nested = std::move(script);
    return c;
}

Cue startIdle() {
    return make(Cue::Kind::Idle);
}

Cue ending() {
    return make(Cue::Kind::Ending);
}

Cue run(std::function<void()> fn) {
    Cue c = make(Cue::Kind::Run);
    c.fn = std::move(fn);
    return c;
}

}  // namespace cue
