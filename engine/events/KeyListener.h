#pragma once
// Answers key presses and releases (the back key above all).
#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    KeyListener() : EventListener(ListenerKind::Key) {}
    std::function<void(int code)> onPressed, onReleased;
};

}  // namespace engine
