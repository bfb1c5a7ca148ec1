#pragma once
// A rigid body of a scene's physics world, attached to a node. A static
// body follows its node; a dynamic body moves its node every step.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct cpBody;
struct cpShape;
struct cpSpace;

namespace engine {

class Node;

struct PhysicsMaterial {
    double density = 0.1;
    double restitution = 0.5;
    double friction = 0.5;
};

class PhysicsBody : public Ref {
public:
    // A hollow static box: four edges of `borderWidth` thickness around the
    // node's position (plus offset), so what moves inside stays inside.
    static PhysicsBody* createEdgeBox(Size size, PhysicsMaterial material = {}, double borderWidth = 1,
                                      Vec2 offset = {});
    // Solid dynamic shapes centred on the node's position; mass is density
    // times area.
    static PhysicsBody* createBox(Size size, PhysicsMaterial material = {});
    static PhysicsBody* createCircle(double radius, PhysicsMaterial material = {});
    ~PhysicsBody() override;

    bool isDynamic() const { return dynamic_; }
    const PhysicsMaterial& material() const { return material_; }
    double mass() const;
    // The node it is attached to while in a world, else nullptr.
    Node* node() const { return node_; }

    // In design space; rotation in degrees, clockwise like a node's.
    Vec2 position() const;
    void setPosition(Vec2 p);
    double rotation() const;
    void setRotation(double degrees);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);

private:
    friend class PhysicsWorld;
    explicit PhysicsBody(bool dynamic, PhysicsMaterial material);
    void addShape(cpShape* shape);
    void enterSpace(cpSpace* space, Node* node);
    void leaveSpace();

    bool dynamic_;
    PhysicsMaterial material_;
    cpBody* body_ = nullptr;
    std::vector<cpShape*> shapes_;
    cpSpace* space_ = nullptr;
    Node* node_ = nullptr;
};

}  // namespace engine
