#pragma once
// The physics world of a scene built with one. (Filled in by the physics work.)
namespace engine {
class Scene;
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : scene_(scene) {}
    void step(double /*dt*/) {}
private:
    Scene* scene_;
};
}  // namespace engine
