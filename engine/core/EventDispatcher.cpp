/*
 * Keeps registered listeners in one list and hands input and contacts to them. Each dispatch asks
 * ordered() for a fresh list of one kind and calls the callbacks from that copy, so a callback may
 * add or remove listeners without disturbing the walk. A listener added meanwhile waits for the
 * next dispatch, and one removed is skipped through its registered flag. Touches also carry state
 * between calls: a listener has to claim a touch when it begins to receive its later phases.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Director.h"
#include "engine/events/AccelerationListener.h"
#include "engine/events/ContactListener.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/DrawPosition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// A null or already registered listener is ignored, so a listener holds one place at a time and
// has to be removed before it can be bound elsewhere.
void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || listener->registered_ || !node) return;
    listener->node_ = node;
    listener->priority_ = 0;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addListener(EventListener* listener, int fixedPriority) {
    if (!listener || listener->registered_) return;
    listener->node_ = nullptr;
    // Node-bound listeners carry priority 0, so a fixed 0 is stored as 1: it runs after them and
    // ties with other 1s by registration order.
    listener->priority_ = fixedPriority == 0 ? 1 : fixedPriority;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    // Cleared before the erase, which may release the last reference to the listener.
    listener->registered_ = false;
    std::erase_if(listeners_, [&](auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeListenersFor(Node* node) {
    // These extra references keep the listeners alive through the erase, so their flags can still
    // be cleared afterwards.
    std::vector<RefPtr<EventListener>> gone;
    std::erase_if(listeners_, [&](auto& l) {
        if (l->node_ != node) return false;
        gone.push_back(l);
        return true;
    });
    for (auto& l : gone) l->registered_ = false;
}

void EventDispatcher::removeAllListeners() {
    auto gone = std::move(listeners_);
    // A moved-from vector is valid but its contents are unspecified; clear() makes the list
    // certainly empty.
    listeners_.clear();
    for (auto& l : gone) l->registered_ = false;
}

std::size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

// Sorts three groups apart and joins them. With fixed priorities 5, -1 and -3 and one listener on
// a running node, the result is -3, -1, the bound one, 5.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(ListenerKind kind) const {
    std::vector<RefPtr<EventListener>> low, bound, high;
    for (auto& l : listeners_) {
        if (l->kind_ != kind || !l->enabled_) continue;
        if (l->node_) {
            if (l->node_->isRunning()) bound.push_back(l);
        } else if (l->priority_ < 0) {
            low.push_back(l);
        } else {
            high.push_back(l);
        }
    }
    // Equal priorities run in registration order, the reverse of the tie rule for listeners on the
    // same node.
    auto byPriority = [](auto& a, auto& b) {
        if (a->priority_ != b->priority_) return a->priority_ < b->priority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(low.begin(), low.end(), byPriority);
    std::stable_sort(high.begin(), high.end(), byPriority);
    if (bound.size() > 1) {
        // Front to back: reverse drawing order, hidden nodes included; nodes
        // outside the running scene come last.
        const Node* scene = Director::instance().runningScene();
        std::vector<std::pair<std::optional<DrawPosition>, RefPtr<EventListener>>> placed;
        placed.reserve(bound.size());
        // std::move is only a cast here, so l->node_ is read before the pair's construction
        // empties l.
        for (auto& l : bound) placed.emplace_back(DrawPosition::of(l->node_, scene), std::move(l));
        std::stable_sort(placed.begin(), placed.end(), [](auto& a, auto& b) {
            if (a.first.has_value() != b.first.has_value()) return a.first.has_value();
            // Comparing both ways finds the ties: when neither position is less, or neither
            // exists, registration order decides.
            if (a.first && *b.first < *a.first) return true;
            if (a.first && *a.first < *b.first) return false;
            return a.second->order_ > b.second->order_;  // later registration first on the same node
        });
        for (std::size_t i = 0; i < placed.size(); ++i) bound[i] = std::move(placed[i].second);
    }
    std::vector<RefPtr<EventListener>> out = std::move(low);
    out.insert(out.end(), bound.begin(), bound.end());
    out.insert(out.end(), high.begin(), high.end());
    return out;
}

// Touch 3 as an example: a true answer to Began puts 3 in claimed_, Moved then reaches onMoved,
// and Ended removes 3 before calling onEnded. Further phases of 3 are skipped until it is claimed
// again.
void EventDispatcher::dispatchTouch(TouchPhase phase, Touch& touch) {
    if (!enabled_) return;
    auto listeners = ordered(ListenerKind::Touch);
    for (auto& base : listeners) {
        if (!base->registered_) continue;  // removed during this dispatch
        auto* l = static_cast<TouchListener*>(base.get());
        auto claimed = std::find(l->claimed_.begin(), l->claimed_.end(), touch.id);
        if (phase == TouchPhase::Began) {
            if (!l->onBegan) continue;
            if (l->onBegan(touch)) {
                // An id is stored once even if Began repeats, so the single erase at the end of
                // the touch removes the claim completely.
                if (claimed == l->claimed_.end()) l->claimed_.push_back(touch.id);
                // Listeners later in the order are not offered this Began, so they gain no claim
                // from it.
                if (l->swallows_) break;
            }
            continue;
        }
        if (claimed == l->claimed_.end()) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onMoved) l->onMoved(touch);
            continue;
        }
        // The claim goes before the callback runs, and it goes even when no callback is set.
        l->claimed_.erase(std::find(l->claimed_.begin(), l->claimed_.end(), touch.id));
        if (phase == TouchPhase::Ended && l->onEnded) l->onEnded(touch);
        if (phase == TouchPhase::Cancelled && l->onCancelled) l->onCancelled(touch);
    }
}

void EventDispatcher::dispatchKeyPressed(int code) {
    if (!enabled_) return;
    for (auto& base : ordered(ListenerKind::Key)) {
        auto* l = static_cast<KeyListener*>(base.get());
        if (l->isRegistered() && l->onPressed) l->onPressed(code);
    }
}

void EventDispatcher::dispatchKeyReleased(int code) {
    if (!enabled_) return;
    for (auto& base : ordered(ListenerKind::Key)) {
        auto* l = static_cast<KeyListener*>(base.get());
        if (l->isRegistered() && l->onReleased) l->onReleased(code);
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    if (!enabled_) return;
    for (auto& base : ordered(ListenerKind::Acceleration)) {
        auto* l = static_cast<AccelerationListener*>(base.get());
        if (l->isRegistered() && l->onAcceleration) l->onAcceleration(a);
    }
}

// A refusal does not end the loop, so later listeners still hear of the contact. Unlike input,
// contacts are dispatched whatever enabled_ says.
bool EventDispatcher::dispatchContactBegin(Contact& c) {
    bool accept = true;
    for (auto& base : ordered(ListenerKind::Contact)) {
        auto* l = static_cast<ContactListener*>(base.get());
        if (l->isRegistered() && l->onBegin && !l->onBegin(c)) accept = false;
    }
    return accept;
}

bool EventDispatcher::dispatchContactPreSolve(Contact& c) {
    bool accept = true;
    for (auto& base : ordered(ListenerKind::Contact)) {
        auto* l = static_cast<ContactListener*>(base.get());
        if (l->isRegistered() && l->onPreSolve && !l->onPreSolve(c)) accept = false;
    }
    return accept;
}

void EventDispatcher::dispatchContactPostSolve(Contact& c) {
    for (auto& base : ordered(ListenerKind::Contact)) {
        auto* l = static_cast<ContactListener*>(base.get());
        if (l->isRegistered() && l->onPostSolve) l->onPostSolve(c);
    }
}

}  // namespace engine
