#pragma once
// Routes input to the listeners: touches front to back in drawing order,
// keys, acceleration and physics contacts.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Contact.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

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
