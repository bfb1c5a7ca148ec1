#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

Scene* Scene::createWithPhysics() {
    Scene* scene = create();
    if (!scene) return nullptr;
    scene->physics_ = std::make_unique<PhysicsWorld>(scene);
    scene->setUpdateCallback([scene](double dt) { scene->physics_->step(dt); });
    return scene;
}

Scene::~Scene() = default;

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

std::string Scene::layerClassName() const {
    if (children().empty()) return typeName();
    return children().front()->typeName();
}

}  // namespace engine
