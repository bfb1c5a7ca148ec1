#pragma once
// Keeps the nodes that have actions or a per-step callback and advances them
// once per step, in the order they first asked for it.
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void track(Node* node);
    void untrack(Node* node);
    // Runs actions of every running tracked node, then their step callbacks.
    void step(double dt, long frame);
    std::size_t trackedCount() const { return members_.size(); }

private:
    std::vector<Node*> order_;
    std::unordered_set<Node*> members_;
    bool stepping_ = false;
    bool dirty_ = false;
    void compact();
};

}  // namespace engine
