#include "engine/layout/Bone.h"

#include "engine/base/Log.h"

namespace engine {

Bone* Bone::create() {
    return makeAutoreleased<Bone>();
}

Node* findBonePath(Node* root, std::initializer_list<std::string> names) {
    return findBonePath(root, std::vector<std::string>(names));
}

Node* findBonePath(Node* root, const std::vector<std::string>& names) {
    if (!root) {
        logAssetProblem("bone path looked up on a missing node");
        return Node::create();
    }
    Node* at = root;
    for (const auto& name : names) {
        // Stop at the first gap, and at a stand-in an earlier walk left there:
        // walking on would only log the rest of the path again.
        Node* next = at->childNamed(name);
        if (!next) return at->requireChild(name);
        if (next->isStandIn()) return next;
        at = next;
    }
    return at;
}

}  // namespace engine
