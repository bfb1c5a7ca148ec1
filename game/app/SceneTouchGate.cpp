#include "app/SceneTouchGate.h"

#include <algorithm>
#include <vector>

#include "app/Keys.h"
#include "engine/core/Director.h"
#include "engine/services/Settings.h"

namespace {

// The modals on screen, and whether an opening waits for them. Both live only
// while a modal is shown: the last one gone leaves nothing behind, so a new
// game in the same process starts from a clean gate.
struct Held {
    std::vector<const void*> modals;
    bool openingDue = false;
};

// Never destroyed: a game still running when the process ends takes its
// modals down from the engine's own exit-time teardown, which may come after
// this file's statics are gone.
Held& held() {
    static Held* state = new Held();
    return *state;
}

void write(bool open) {
    engine::Director::instance().settings().setBool(keys::kTouchState, open);
}

}  // namespace

void SceneTouchGate::open() {
    if (isHeldByModal()) {
        held().openingDue = true;
        return;
    }
    write(true);
}

void SceneTouchGate::close() {
    held().openingDue = false;
    write(false);
}

void SceneTouchGate::modalShown(const void* modal) {
    auto& modals = held().modals;
    if (std::find(modals.begin(), modals.end(), modal) == modals.end()) modals.push_back(modal);
    write(false);
}

void SceneTouchGate::modalGone(const void* modal) {
    auto& state = held();
    auto it = std::find(state.modals.begin(), state.modals.end(), modal);
    if (it == state.modals.end()) return;
    state.modals.erase(it);
    if (!state.modals.empty() || !state.openingDue) return;
    state.openingDue = false;
    write(true);
}

bool SceneTouchGate::isHeldByModal() {
    return !held().modals.empty();
}
