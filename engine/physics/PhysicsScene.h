#pragma once
// A scene that steps a physics world every frame, from its update callback.
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsScene : public Scene {
public:
    static PhysicsScene* create();
    ~PhysicsScene() override;
    bool init() override;
    PhysicsWorld* physicsWorld() const { return world_.get(); }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
