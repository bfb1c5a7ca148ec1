/*
 * Wraps a Chipmunk body and its shapes, converting between the engine's clockwise degrees and
 * Chipmunk's radians. A factory creates the body, gives a dynamic one its mass and moment, and
 * adds the shapes. The wrapper owns body and shapes throughout; entering and leaving a space only
 * registers them there, and space_ is set exactly while they are registered.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <numbers>

namespace engine {
namespace {
// A shape of no area still needs a mass the solver can divide by.
double massOf(double density, double area) {
    return density * area > 0 ? density * area : 1e-6;
}
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Chipmunk turns counter-clockwise in radians; nodes clockwise in degrees.
double toDegreesClockwise(double radians) {
    // A quarter turn counter-clockwise, pi / 2, reads as -90.
    return -radians / kRadiansPerDegree;
}
double toRadiansCounterClockwise(double degrees) {
    return -degrees * kRadiansPerDegree;
}
}  // namespace

// A dynamic body starts with no mass or moment; the factories set both before anyone can put it
// into a space.
PhysicsBody::PhysicsBody(bool dynamic, PhysicsMaterial material)
    : dynamic_(dynamic), material_(material), body_(dynamic ? cpBodyNew(0, 0) : cpBodyNewStatic()) {}

PhysicsBody::~PhysicsBody() {
    // The space must let go first, or it would keep pointers to freed shapes.
    leaveSpace();
    for (cpShape* shape : shapes_) cpShapeFree(shape);
    cpBodyFree(body_);
}

void PhysicsBody::addShape(cpShape* shape) {
    cpShapeSetElasticity(shape, material_.restitution);
    cpShapeSetFriction(shape, material_.friction);
    // Lets the contact callbacks find their way from a shape back to this object.
    cpShapeSetUserData(shape, this);
    shapes_.push_back(shape);
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material, double borderWidth, Vec2 offset) {
    auto* body = new PhysicsBody(false, material);
    double l = offset.x - size.width / 2, r = offset.x + size.width / 2;
    double b = offset.y - size.height / 2, t = offset.y + size.height / 2;
    // Counter-clockwise from the bottom left. Edge i runs from corner i to the next, and the
    // remainder by 4 leads edge 3 back to corner 0.
    cpVect corners[4] = {cpv(l, b), cpv(r, b), cpv(r, t), cpv(l, t)};
    for (int i = 0; i < 4; ++i) {
        cpVect from = corners[i], to = corners[(i + 1) % 4];
        // The last argument is a radius, so the edge lies centred on the line: a border of 1
        // reaches 0.5 to each side.
        cpShape* edge = cpSegmentShapeNew(body->body_, from, to, borderWidth / 2);
        // Neighbours keep a body sliding along one edge from catching on the next.
        cpSegmentShapeSetNeighbors(edge, corners[(i + 3) % 4], corners[(i + 2) % 4]);
        body->addShape(edge);
    }
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createBox(Size size, PhysicsMaterial material) {
    auto* body = new PhysicsBody(true, material);
    double mass = massOf(material.density, size.width * size.height);
    cpBodySetMass(body->body_, mass);
    // The moment follows from mass and size and must be set along with the mass: density 0.1 on a
    // 20 by 30 box gives mass 60 and moment 60 * (400 + 900) / 12 = 6500.
    cpBodySetMoment(body->body_, cpMomentForBox(mass, size.width, size.height));
    body->addShape(cpBoxShapeNew(body->body_, size.width, size.height, 0));
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createCircle(double radius, PhysicsMaterial material) {
    auto* body = new PhysicsBody(true, material);
    double mass = massOf(material.density, std::numbers::pi * radius * radius);
    cpBodySetMass(body->body_, mass);
    // An inner radius of 0 makes it a solid disc.
    cpBodySetMoment(body->body_, cpMomentForCircle(mass, 0, radius, cpvzero));
    body->addShape(cpCircleShapeNew(body->body_, radius, cpvzero));
    body->autorelease();
    return body;
}

double PhysicsBody::mass() const {
    // Chipmunk holds a static body's mass as infinite; callers get 0 instead.
    return dynamic_ ? cpBodyGetMass(body_) : 0;
}

Vec2 PhysicsBody::position() const {
    cpVect p = cpBodyGetPosition(body_);
    return {p.x, p.y};
}

void PhysicsBody::setPosition(Vec2 p) {
    cpBodySetPosition(body_, cpv(p.x, p.y));
    // A moved static body's shapes must be found where they are now.
    if (space_ && !dynamic_) cpSpaceReindexShapesForBody(space_, body_);
}

double PhysicsBody::rotation() const {
    return toDegreesClockwise(cpBodyGetAngle(body_));
}

void PhysicsBody::setRotation(double degrees) {
    cpBodySetAngle(body_, toRadiansCounterClockwise(degrees));
    if (space_ && !dynamic_) cpSpaceReindexShapesForBody(space_, body_);
}

Vec2 PhysicsBody::velocity() const {
    cpVect v = cpBodyGetVelocity(body_);
    return {v.x, v.y};
}

void PhysicsBody::setVelocity(Vec2 v) {
    // A static body is placed by position, so a velocity for it is ignored.
    if (dynamic_) cpBodySetVelocity(body_, cpv(v.x, v.y));
}

// The body must not be in a space already, and the space must not be in the middle of a step.
void PhysicsBody::enterSpace(cpSpace* space, Node* node) {
    space_ = space;
    node_ = node;
    cpSpaceAddBody(space, body_);
    for (cpShape* shape : shapes_) cpSpaceAddShape(space, shape);
}

void PhysicsBody::leaveSpace() {
    // Makes a second call harmless, as when the world has taken the body out before its destructor
    // runs.
    if (!space_) return;
    for (cpShape* shape : shapes_) cpSpaceRemoveShape(space_, shape);
    cpSpaceRemoveBody(space_, body_);
    space_ = nullptr;
    node_ = nullptr;
}

}  // namespace engine
