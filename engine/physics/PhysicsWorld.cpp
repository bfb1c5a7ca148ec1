/*
 * Keeps nodes and a Chipmunk space in agreement. A step copies the placement of static nodes to
 * their bodies, runs the solver in equal slices, applies queued changes, and copies dynamic bodies
 * back to their nodes. Contact callbacks run inside the solver, where Chipmunk forbids adding or
 * removing bodies, so such requests wait in two lists until it has finished.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
constexpr double kMaxSubStep = 1.0 / 60;

// A node's position is relative to its parent, while bodies live in world space; without a parent
// the two are the same.
Vec2 worldPositionOf(const Node* node) {
    return node->parent() ? node->parent()->toWorldSpace(node->position()) : node->position();
}

Contact contactOf(cpArbiter* arbiter) {
    // The macro declares a and b, in the order Chipmunk gives for this collision.
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* bodyA = static_cast<PhysicsBody*>(cpShapeGetUserData(a));
    auto* bodyB = static_cast<PhysicsBody*>(cpShapeGetUserData(b));
    return Contact{bodyA ? bodyA->node() : nullptr, bodyB ? bodyB->node() : nullptr};
}

// Chipmunk's begin answer holds until the two shapes separate, so a false
// begin lets them pass through each other completely.
cpBool onBegin(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    Contact contact = contactOf(arbiter);
    return Director::instance().dispatcher().dispatchContactBegin(contact) ? cpTrue : cpFalse;
}

cpBool onPreSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    Contact contact = contactOf(arbiter);
    // Unlike begin, a false answer here drops the contact for the current solver step only; the
    // question comes again on the next.
    return Director::instance().dispatcher().dispatchContactPreSolve(contact) ? cpTrue : cpFalse;
}

void onPostSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    Contact contact = contactOf(arbiter);
    Director::instance().dispatcher().dispatchContactPostSolve(contact);
}
// The packaged physics library is built with its debug checks on and says so
// on stdout when the process makes its first space. The host's output is the
// game's own, so that one announcement goes to /dev/null.
cpSpace* newSpace() {
    static bool announced = false;
    if (announced) return cpSpaceNew();
    announced = true;
    // Text the game has already buffered must go out before the redirection, or it would vanish
    // with the announcement.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    // If the redirection cannot be set up, the descriptors that did open are closed and the space
    // is made with the output left as it is.
    if (saved < 0 || sink < 0 || dup2(sink, STDOUT_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (sink >= 0) close(sink);
        return cpSpaceNew();
    }
    close(sink);
    cpSpace* space = cpSpaceNew();
    // Pushes the buffered announcement into /dev/null while stdout still points there; after the
    // restore it would appear in the game's output.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return space;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene), space_(newSpace()) {
    cpSpaceSetGravity(space_, cpv(0, -98));
    // The default handler serves pairs of shapes that have no handler of their own.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = onBegin;
    handler->preSolveFunc = onPreSolve;
    handler->postSolveFunc = onPostSolve;
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies may outlive the world (someone else holds them): take them out
    // of the space before it goes.
    for (auto& a : bodies_) a.body->leaveSpace();
    bodies_.clear();
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(Vec2 g) {
    cpSpaceSetGravity(space_, cpv(g.x, g.y));
}

Vec2 PhysicsWorld::gravity() const {
    cpVect g = cpSpaceGetGravity(space_);
    return {g.x, g.y};
}

void PhysicsWorld::addBody(PhysicsBody* body, Node* node) {
    if (!body || !node) return;
    Attachment a{body, node};
    if (stepping_)
        pendingAdds_.push_back(std::move(a));
    else
        attach(a);
}

void PhysicsWorld::attach(const Attachment& a) {
    if (a.body->space_) return;  // already in a world
    // Placed before entering the space: the shapes are then added where they belong, and a static
    // body needs no reindexing.
    a.body->setPosition(worldPositionOf(a.node.get()));
    a.body->setRotation(a.node->rotation());
    a.body->enterSpace(space_, a.node.get());
    bodies_.push_back(a);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body) return;
    if (stepping_)
        pendingRemovals_.emplace_back(body);
    else
        detach(body);
}

void PhysicsWorld::detach(PhysicsBody* body) {
    auto it =
        std::find_if(bodies_.begin(), bodies_.end(), [body](const Attachment& a) { return a.body.get() == body; });
    // An unknown body is ignored, so a removal queued twice in one step does no harm.
    if (it == bodies_.end()) return;
    body->leaveSpace();
    bodies_.erase(it);
}

PhysicsBody* PhysicsWorld::bodyOf(const Node* node) const {
    for (auto& a : bodies_)
        if (a.node.get() == node) return a.body.get();
    return nullptr;
}

void PhysicsWorld::followNodes() {
    for (auto& a : bodies_) {
        if (a.body->isDynamic()) continue;
        Vec2 p = worldPositionOf(a.node.get());
        // Written only when changed, since moving a static body reindexes its shapes.
        if (p != a.body->position()) a.body->setPosition(p);
        // The angle passes through radians and back and may return slightly different; an exact
        // comparison could then reindex a resting body on every step.
        if (std::abs(a.node->rotation() - a.body->rotation()) > 1e-9) a.body->setRotation(a.node->rotation());
    }
}

void PhysicsWorld::moveNodes() {
    for (auto& a : bodies_) {
        if (!a.body->isDynamic()) continue;
        Node* node = a.node.get();
        Vec2 p = a.body->position();
        // The reverse of worldPositionOf: the body's world position goes back into the parent's
        // space.
        node->setPosition(node->parent() ? node->parent()->toNodeSpace(p) : p);
        node->setRotation(a.body->rotation());
    }
}

void PhysicsWorld::step(double dt) {
    if (dt <= 0) return;
    followNodes();
    // As many slices as keep each within 1/60 second: 0.02 gives 1.2, so two slices of 0.01. The
    // slack stops rounding from turning an exact 3 into 4, and the lower bound gives even a tiny
    // dt one slice.
    int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubStep - 1e-9)));
    stepping_ = true;
    for (int i = 0; i < steps; ++i) cpSpaceStep(space_, dt / steps);
    stepping_ = false;
    // Removals go before additions, so a body removed and added again during the step is out of
    // the space by the time attach checks for that.
    for (auto& body : pendingRemovals_) detach(body.get());
    pendingRemovals_.clear();
    for (auto& a : pendingAdds_) attach(a);
    pendingAdds_.clear();
    // Runs after the queues, so a body removed during the step no longer moves its node.
    moveNodes();
}

}  // namespace engine
