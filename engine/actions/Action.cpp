/*
 * Binds the target and clears both end flags, allowing reuse.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

}  // namespace engine
