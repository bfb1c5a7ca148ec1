/*
 * Gives the scene a physics world in init and steps it from the update callback, so physicsWorld()
 * is null until init has succeeded.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/base/Ref.h"

namespace engine {

PhysicsScene* PhysicsScene::create() {
    return makeAutoreleased<PhysicsScene>();
}

PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::init() {
    if (!Scene::init()) return false;
    world_ = std::make_unique<PhysicsWorld>(this);
    setUpdateCallback([this](double dt) { world_->step(dt); });
    return true;
}

}  // namespace engine
