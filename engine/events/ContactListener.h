#pragma once
// Answers the contacts between physics bodies.
#include <functional>

#include "engine/events/Contact.h"
#include "engine/events/EventListener.h"

namespace engine {

class ContactListener : public EventListener {
public:
    static ContactListener* create();
    ContactListener() : EventListener(ListenerKind::Contact) {}
    // A false answer from begin or pre-solve lets the two bodies pass through.
    std::function<bool(Contact&)> onBegin, onPreSolve;
    std::function<void(Contact&)> onPostSolve;
};

}  // namespace engine
