/*
 * Keeps the scene tree, passes enter, exit and cleanup calls down it, steps actions and computes
 * transforms. A parent owns its children through RefPtr while each child points back with a raw
 * pointer, so a change to the tree must keep both sides in step. Calls that go down to children or
 * into actions work on copies, because the callee may change the lists. Running an action or
 * setting an update callback registers the node with the director's scheduler, and the destructor
 * withdraws it.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {
// Starts at 1 and rises across all nodes. The counter has no lock, so nodes are to be made and
// added on one thread.
std::size_t nextArrival() {
    static std::size_t counter = 0;
    return ++counter;
}
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
    for (auto& action : actions_) action->stop();
    // A child held by another RefPtr outlives this node, so its raw back pointer must be cleared.
    for (auto& child : children_) child->parent_ = nullptr;
    Director& director = Director::instance();
    director.scheduler().untrack(this);
    director.dispatcher().removeListenersFor(this);
}

// The climb ends at the first parent that does not cascade. Opacity 51 under a cascading parent at
// 102 gives 0.2 * 0.4 = 0.08.
double Node::displayedOpacity() const {
    double own = opacity_ / 255.0;
    if (parent_ && parent_->cascadeOpacity_) return own * parent_->displayedOpacity();
    return own;
}

void Node::setLocalZ(int z) {
    // Nothing is sorted here, since sortedChildren reads the value afresh at each call.
    localZ_ = z;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int z) {
    if (!child) return;
    // A node has one parent at a time. To move one, remove it first, with cleanup off if its
    // actions are to survive.
    if (child->parent_) {
        log(LogLevel::Warning, "node", "node \"" + child->name_ + "\" already has a parent; not added again");
        return;
    }
    child->localZ_ = z;
    // A fresh number makes equal z follow the order of adding, not of creation.
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.emplace_back(child);
    // Under a running parent the child catches up at once; otherwise it enters together with the
    // parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    // Named before it is added, so the child's onEnter already sees the name.
    child->setName(name);
    addChild(child, z);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last reference; this one keeps the child alive through the calls
    // below.
    RefPtr<Node> keep = *it;
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Runs while parent_ is still set. Without cleanup the child keeps its actions, update
    // callback and listeners.
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    // Look again: onExit may have changed the list.
    it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // removeChild erases from children_, so the loop needs a copy. A child already removed by a
    // sibling's onExit is not found and is skipped.
    auto children = children_;
    for (auto& c : children) removeChild(c.get(), cleanupChildren);
}

void Node::removeFromParent(bool cleanupSelf) {
    // The parent may have held the last reference, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

Node* Node::childNamed(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findNamed(const std::string& name) const {
    // Scripts look nodes up by name as they play, in trees of thousands of
    // nodes: most names differ in length or first letter, and most nodes
    // are leaves, so neither a full comparison nor a call is spent on them.
    for (auto& c : children_) {
        const std::string& own = c->name_;
        if (own.size() == name.size() && (name.empty() || own[0] == name[0]) && own == name) return c.get();
        if (c->children_.empty()) continue;
        if (Node* deeper = c->findNamed(name)) return deeper;
    }
    return nullptr;
}

// Empty parts are skipped, so "/a//b/" finds the same node as "a/b", and an empty path gives this
// node.
Node* Node::findPath(const std::string& path) const {
    const Node* at = this;
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        std::string part = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!part.empty()) at = at->childNamed(part);
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return const_cast<Node*>(at);
}

Node* Node::requireChild(const std::string& name) {
    if (Node* found = childNamed(name)) return found;
    logAssetProblem("missing child \"" + name + "\" under \"" + name_ + "\"");
    // The stand-in joins the tree, hidden: callers keep raw pointers to what
    // they asked for, so it must live as long as the node that was asked, and
    // asking again must find it rather than log and make another.
    Node* standIn = Node::create();
    standIn->standIn_ = true;
    standIn->setVisible(false);
    addChild(standIn, 0, name);
    return standIn;
}

void Node::onEnter() {
    // Set before the copy is taken: a child added during these calls is entered by addChild and,
    // being absent from the copy, is not entered twice.
    running_ = true;
    auto children = children_;
    for (auto& c : children) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = children_;
    for (auto& c : children) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto children = children_;
    for (auto& c : children) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit calls is not entered.
    running_ = false;
    auto children = children_;
    for (auto& c : children) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    // The node is not untracked here; a later step finds no callback and no actions and does
    // nothing.
    update_ = nullptr;
    Director::instance().dispatcher().removeListenersFor(this);
    auto children = children_;
    for (auto& c : children) c->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions_.emplace_back(action);
    // stepAction skips an action until a later frame: one started in frame 10 first advances in
    // frame 11.
    action->setStartFrame(Director::instance().frame());
    action->start(this);
    Director::instance().scheduler().track(this);
    return action;
}

void Node::stopAllActions() {
    // The list is emptied before any stop(), so an action started from within one lands in the
    // fresh list and is kept.
    auto actions = std::move(actions_);
    actions_.clear();
    for (auto& a : actions) a->stop();
}

void Node::stopAction(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](auto& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    // Held because the list may own the last reference, and erased first so that stop() finds the
    // list already up to date.
    RefPtr<Action> keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopActionsByTag(int tag) {
    // Stopping waits until erase_if is done, as a stop() that changed actions_ would upset the
    // erase.
    std::vector<RefPtr<Action>> stopped;
    std::erase_if(actions_, [&](auto& a) {
        if (a->tag() != tag) return false;
        stopped.push_back(a);
        return true;
    });
    for (auto& a : stopped) a->stop();
}

int Node::runningActionCount() const {
    return static_cast<int>(actions_.size());
}

void Node::stepActions(double dt, long frame) {
    if (actions_.empty()) return;
    // Actions may add or remove actions as they run: the step walks those
    // there were when it began. Most nodes run one, held without copying the list.
    if (actions_.size() == 1) {
        // The copy keeps the action alive should it be removed from the list while it advances.
        const RefPtr<Action> only = actions_.front();
        stepAction(only, dt, frame);
        return;
    }
    const auto snapshot = actions_;
    for (const auto& action : snapshot) stepAction(action, dt, frame);
}

void Node::stepAction(const RefPtr<Action>& action, double dt, long frame) {
    // An earlier action in the same snapshot may have stopped this one.
    if (action->isStopped() || action->startFrame() >= frame) return;
    action->advance(dt);
    if (action->isDone() && !action->isStopped()) {
        // Searched for only now, since advance() may have moved or removed entries.
        auto it = std::find(actions_.begin(), actions_.end(), action);
        if (it != actions_.end()) actions_.erase(it);
    }
}

void Node::setUpdateCallback(std::function<void(double)> fn) {
    update_ = std::move(fn);
    if (update_) Director::instance().scheduler().track(this);
}

void Node::stepUpdate(double dt) {
    if (update_) {
        auto fn = update_;  // the callback may replace itself
        fn(dt);
    }
}

// The anchor point lands on the position. Size 100 x 50, anchor (0.5, 0.5), scale 2 and position
// (200, 100) give ax 50, ay 25 and a translation of (100, 50), which takes (50, 25) to (200, 100).
Affine Node::nodeToParent() const {
    // Anchor in points, then scale and rotate about it, then move to position.
    const double ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Negated because a positive angle turns counterclockwise with y up; at 90 the x axis points
    // to (0, -1).
    const double r = -rotation_ * std::numbers::pi / 180.0;  // clockwise degrees
    const double cs = std::cos(r), sn = std::sin(r);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Each ancestor multiplies from the left, so a point passes through the innermost transform
    // first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParent().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorld().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// Sorts pointers and leaves children_ in insertion order. Children added with z 0, 5, 0 come out
// as first, third, second. The pointers hold only while the children live.
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* l, Node* r) {
        if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
        return l->arrival_ < r->arrival_;
    });
    return out;
}

void Node::describe(nlohmann::json&) const {}

}  // namespace engine
