#include "activities/Script.h"

#include "activities/ActivityFrame.h"
#include "engine/layout/Timeline.h"

namespace cue {

Cue wait(double seconds) { return Cue{seconds < 0 ? 0 : seconds, nullptr}; }

Cue play(std::string role, std::string animation, bool loop) {
    return run([role = std::move(role), animation = std::move(animation), loop](ActivityFrame& f) {
        if (auto* t = f.timeline(role)) t->play(animation, loop);
    });
}

Cue pause(std::string role, int frame) {
    return run([role = std::move(role), frame](ActivityFrame& f) {
        if (auto* t = f.timeline(role)) t->gotoFrameAndPause(frame);
    });
}

Cue sound(std::string file) {
    return run([file = std::move(file)](ActivityFrame& f) { f.playEffect(file, false); });
}

Cue soundLoop(std::string file) {
    return run([file = std::move(file)](ActivityFrame& f) { f.playEffect(file, true); });
}

Cue praise() {
    return run([](ActivityFrame& f) { f.praiseCue(); });
}

Cue arm(int step) {
    return run([step](ActivityFrame& f) { f.arm(step); });
}

Cue handAt(engine::Vec2 position) {
    return run([position](ActivityFrame& f) { f.showHandAt(position); });
}

Cue show(std::string node) {
    return run([node = std::move(node)](ActivityFrame& f) {
        if (auto* n = f.node(node)) n->setVisible(true);
    });
}

Cue hide(std::string node) {
    return run([node = std::move(node)](ActivityFrame& f) {
        if (auto* n = f.node(node)) n->setVisible(false);
    });
}

Cue ending() {
    return run([](ActivityFrame& f) { f.endWithPopup(); });
}

Cue run(std::function<void(ActivityFrame&)> fn) { return Cue{-1, std::move(fn)}; }

}  // namespace cue
