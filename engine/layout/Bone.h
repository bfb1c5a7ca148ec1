#pragma once
// Skeletons: bones are nodes, skins are sprites hung on bones. Both are found
// by walking child names; a skin's picture is swapped with Sprite::setTexture.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Bone : public Node {
public:
    static Bone* create();
    const char* typeName() const override { return "Bone"; }
};

// Walks child names from root (bone, bone, ..., skin). At the first name that
// is missing it logs that name and its parent once and answers the stand-in
// that requireChild hangs there, never nullptr, so a broken skeleton cannot
// crash the caller and walking the same path again logs nothing new.
Node* findBonePath(Node* root, std::initializer_list<std::string> names);
// The same for a path kept in a table.
Node* findBonePath(Node* root, const std::vector<std::string>& names);

}  // namespace engine
