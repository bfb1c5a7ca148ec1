/*
 * Sizes layers and scenes to the director's design size, read once at init, and names a scene by
 * its first child.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

std::string Scene::layerClassName() const {
    // First means first added, whatever its z.
    if (children().empty()) return typeName();
    return children().front()->typeName();
}

}  // namespace engine
