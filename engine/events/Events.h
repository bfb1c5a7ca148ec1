#pragma once
// Listeners and the dispatcher that routes input to them.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

// Key codes the game sees on key release.
constexpr int kKeyBack = 6;  // escape on the desktop, back on a phone
constexpr int kKeyBackspace = 7;

struct Touch {
    int id = 0;
    Vec2 viewLocation;  // window pixels, origin top left
    Vec2 viewPrevious;
    Vec2 viewStart;
    Vec2 locationInView() const { return viewLocation; }
    // Location in design space (origin bottom left).
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class Node;
struct Contact {
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
};

enum class ListenerKind { Touch, Key, Acceleration, Contact };

class EventListener : public Ref {
public:
    ListenerKind kind() const { return kind_; }
    Node* boundNode() const { return node_; }
    int fixedPriority() const { return priority_; }
    bool isRegistered() const { return registered_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

protected:
    explicit EventListener(ListenerKind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    ListenerKind kind_;
    Node* node_ = nullptr;
    int priority_ = 0;
    bool registered_ = false;
    bool enabled_ = true;
    std::size_t order_ = 0;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    TouchListener() : EventListener(ListenerKind::Touch) {}
    std::function<bool(Touch&)> onBegan;
    std::function<void(Touch&)> onMoved, onEnded, onCancelled;
    void setSwallowTouches(bool on) { swallows_ = on; }
    bool swallowsTouches() const { return swallows_; }

private:
    friend class EventDispatcher;
    bool swallows_ = false;
    std::vector<int> claimed_;  // touch ids this listener answered true to
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    KeyListener() : EventListener(ListenerKind::Key) {}
    std::function<void(int code)> onPressed, onReleased;
};

class AccelerationListener : public EventListener {
public:
    static AccelerationListener* create(std::function<void(const Acceleration&)> fn);
    AccelerationListener() : EventListener(ListenerKind::Acceleration) {}
    std::function<void(const Acceleration&)> onAcceleration;
};

class ContactListener : public EventListener {
public:
    static ContactListener* create();
    ContactListener() : EventListener(ListenerKind::Contact) {}
    // A false answer from begin or pre-solve lets the two bodies pass through.
    std::function<bool(Contact&)> onBegin, onPreSolve;
    std::function<void(Contact&)> onPostSolve;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    // Bound to a node: acts only while the node is in the running scene,
    // ordered front to back by the node's place in drawing order.
    void addListener(EventListener* listener, Node* node);
    // Fixed priority (not 0): below 0 before node-bound listeners, above 0 after.
    void addListener(EventListener* listener, int fixedPriority);
    void removeListener(EventListener* listener);
    void removeListenersFor(Node* node);
    // Every kind: touch, key, acceleration and contact.
    void removeAllListeners();
    std::size_t listenerCount() const;

    // Off during a scene switch: input is dropped.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, Touch& touch);
    void dispatchKeyPressed(int code);
    void dispatchKeyReleased(int code);
    void dispatchAcceleration(const Acceleration& a);
    // Contact callbacks; answers false when any begin/pre-solve said false.
    bool dispatchContactBegin(Contact& c);
    bool dispatchContactPreSolve(Contact& c);
    void dispatchContactPostSolve(Contact& c);

    // Listeners of a kind in dispatch order (registered, enabled, live node).
    std::vector<RefPtr<EventListener>> ordered(ListenerKind kind) const;

private:
    std::vector<RefPtr<EventListener>> listeners_;
    std::size_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
