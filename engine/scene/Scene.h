#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// A layer is a full-screen node that scenes and screens are built from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

// The root of what the director shows. The layer class name of a scene is the
// type name of its first child (the screen's layer). A scene with a physics
// world is a PhysicsScene (engine/physics).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
    std::string layerClassName() const;
};

}  // namespace engine
