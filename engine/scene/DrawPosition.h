#pragma once
// Where a node comes in its scene's drawing order, worked out from its own
// line of ancestors instead of a walk over the whole tree: touch dispatch
// orders a handful of listeners' nodes on every touch, and a scene holds
// thousands of nodes.
//
// The drawing order is the tree walked depth first (a node's negative-z
// children, the node, then its other children, each group by local z and
// then by arrival), stably sorted by tier: overlays last, then by the
// global z a subtree inherits.
#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class Node;

// Where a subtree draws: the global z it inherits (or was given) and
// whether it lies under an overlay.
struct DrawTier {
    bool overlay = false;
    double globalZ = 0;
    // The tier of `node`, whose parent's subtree draws in `parent`.
    static DrawTier of(const Node& node, DrawTier parent);
    bool operator<(const DrawTier& o) const { return overlay != o.overlay ? !overlay : globalZ < o.globalZ; }
};

class DrawPosition {
public:
    // Nothing when `node` does not lie in the tree below `root` (or is it).
    static std::optional<DrawPosition> of(const Node* node, const Node* root);
    // True when this node is drawn before the other (behind it).
    bool operator<(const DrawPosition& other) const;

private:
    // One step down from a parent: the child's group (0: negative z, 2: the
    // rest), its local z and arrival; the node itself ends the path with
    // group 1, which sorts it between its two groups of children.
    struct Step {
        int group;
        int z;
        std::size_t arrival;
        auto operator<=>(const Step&) const = default;
    };
    DrawTier tier_;
    std::vector<Step> path_;
};

}  // namespace engine
