/*
 * Creates an autoreleased key listener; a callback left empty is skipped in dispatch.
 */
#include "engine/events/KeyListener.h"

namespace engine {

KeyListener* KeyListener::create() {
    auto* l = new KeyListener();
    l->autorelease();
    return l;
}

}  // namespace engine
