#pragma once
// The physics world of a scene built with one. The scene steps it from its
// update callback; contacts go to the director's contact listeners, where a
// false answer from begin or pre-solve lets the two bodies pass through.
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"

struct cpSpace;

namespace engine {

class Node;
class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* scene() const { return scene_; }
    // Design units per second squared; (0, -98) at first.
    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // Attaches the body to the node. The world keeps both alive until the
    // body is removed or the world ends. A dynamic body starts where the node
    // is and moves it from then on; a static body follows its node.
    // Safe from inside a contact callback (takes effect after the step).
    void addBody(PhysicsBody* body, Node* node);
    void removeBody(PhysicsBody* body);
    PhysicsBody* bodyOf(const Node* node) const;
    std::size_t bodyCount() const { return bodies_.size(); }

    // Advances the simulation by dt (in sub-steps of at most 1/60 s), then
    // moves the nodes of dynamic bodies.
    void step(double dt);

private:
    struct Attachment {
        RefPtr<PhysicsBody> body;
        RefPtr<Node> node;
    };
    void attach(const Attachment& a);
    void detach(PhysicsBody* body);
    void followNodes();
    void moveNodes();

    Scene* scene_;
    cpSpace* space_;
    std::vector<Attachment> bodies_;
    bool stepping_ = false;
    std::vector<Attachment> pendingAdds_;
    std::vector<RefPtr<PhysicsBody>> pendingRemovals_;
};

}  // namespace engine
