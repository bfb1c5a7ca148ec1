/*
 * Converts a touch's window points to design space through the director, on each call and without
 * keeping the result.
 */
#include "engine/events/Touch.h"

#include "engine/core/Director.h"

namespace engine {

Vec2 Touch::location() const {
    return Director::instance().viewToDesign(viewLocation);
}
Vec2 Touch::previousLocation() const {
    return Director::instance().viewToDesign(viewPrevious);
}
Vec2 Touch::startLocation() const {
    return Director::instance().viewToDesign(viewStart);
}

}  // namespace engine
