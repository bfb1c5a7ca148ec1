/*
 * Creates an autoreleased touch listener; without onBegan it can claim no touch.
 */
#include "engine/events/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

}  // namespace engine
