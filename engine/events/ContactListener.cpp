/*
 * Creates an autoreleased contact listener whose callbacks start empty, for the caller to set.
 */
#include "engine/events/ContactListener.h"

namespace engine {

ContactListener* ContactListener::create() {
    auto* l = new ContactListener();
    l->autorelease();
    return l;
}

}  // namespace engine
