/*
 * Builds a sortable key from a node's ancestor line: tiers accumulate from root down to the node,
 * each level below root adds a step, and keys taken from one root compare by tier first, then step
 * by step.
 */
#include "engine/scene/DrawPosition.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

DrawTier DrawTier::of(const Node& node, DrawTier parent) {
    return {parent.overlay || node.isOverlay(), node.hasGlobalZ() ? node.globalZ() : parent.globalZ};
}

std::optional<DrawPosition> DrawPosition::of(const Node* node, const Node* root) {
    if (!node || !root) return std::nullopt;
    std::vector<const Node*> line;  // node up to root
    for (const Node* at = node; at != root; at = at->parent()) {
        if (!at) return std::nullopt;
        line.push_back(at);
    }
    line.push_back(root);
    DrawPosition position;
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        position.tier_ = DrawTier::of(**it, position.tier_);
        if (*it != root) position.path_.push_back({(*it)->localZ() < 0 ? 0 : 2, (*it)->localZ(), (*it)->arrival()});
    }
    // The closing step lets a node compare with its own descendants: against a child at z -1, {1,
    // 0, 0} meets {0, -1, n}, so the child draws first.
    position.path_.push_back({1, 0, 0});
    return position;
}

bool DrawPosition::operator<(const DrawPosition& other) const {
    if (tier_ < other.tier_) return true;
    if (other.tier_ < tier_) return false;
    return std::lexicographical_compare(path_.begin(), path_.end(), other.path_.begin(), other.path_.end());
}

}  // namespace engine
