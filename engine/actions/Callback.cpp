#include "engine/actions/Callback.h"

namespace engine {

Callback* Callback::create(std::function<void()> fn) {
    auto* a = new Callback(std::move(fn));
    a->autorelease();
    return a;
}

void Callback::fire() {
    if (!fn_) return;
    RefPtr<Action> keep(this);  // the callback may stop the action that runs it
    auto fn = fn_;
    fn();
}

}  // namespace engine
