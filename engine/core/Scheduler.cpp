#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Scheduler::track(Node* node) {
    if (members_.insert(node).second) order_.push_back(node);
}

void Scheduler::untrack(Node* node) {
    if (members_.erase(node) == 0) return;
    if (stepping_) {
        dirty_ = true;  // compacted after the walk; the walk checks membership
    } else {
        order_.erase(std::remove(order_.begin(), order_.end(), node), order_.end());
    }
}

void Scheduler::compact() {
    order_.erase(std::remove_if(order_.begin(), order_.end(), [this](Node* n) { return !members_.count(n); }),
                 order_.end());
    dirty_ = false;
}

void Scheduler::step(double dt, long frame) {
    stepping_ = true;
    const std::size_t count = order_.size();  // nodes tracked during the walk wait a step
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < count && i < order_.size(); ++i) {
            Node* node = order_[i];
            // Only a node untracked during this walk can be gone from the members.
            if ((dirty_ && !members_.count(node)) || !node->isRunning()) continue;
            RefPtr<Node> keep(node);
            if (pass == 0)
                node->stepActions(dt, frame);
            else
                node->stepUpdate(dt);
        }
    }
    stepping_ = false;
    if (dirty_) compact();
}

}  // namespace engine
