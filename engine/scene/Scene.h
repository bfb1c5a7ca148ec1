#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

// A layer is a full-screen node that scenes and screens are built from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

// The root of what the director shows. The layer class name of a scene is the
// type name of its first child (the screen's layer).
class Scene : public Node {
public:
    static Scene* create();
    // A scene that steps a physics world every frame.
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;
    const char* typeName() const override { return "Scene"; }
    std::string layerClassName() const;
    PhysicsWorld* physicsWorld() const { return physics_.get(); }

private:
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace engine
