#pragma once
// What every listener has: its kind, where it is bound and whether it acts.
#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class Node;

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

}  // namespace engine
