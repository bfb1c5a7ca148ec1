#include "engine/layout/Bone.h"

#include "engine/core/Log.h"

namespace engine {

Bone* Bone::create() { return makeAutoreleased<Bone>(); }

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
        Node* next = at->childNamed(name);
        // Stop at the first gap: the stand-in has no children, so walking on
        // would only log the rest of the path again.
        if (!next) return at->requireChild(name);
        at = next;
    }
    return at;
}

}  // namespace engine
