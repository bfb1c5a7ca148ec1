#pragma once
// The scene-graph node: a transform, a place in the tree and the actions
// that animate it. Everything drawn or touched is a node.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class RenderContext;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Short type name used by the node dump.
    virtual const char* typeName() const { return "Node"; }

    // Transform. Rotation is in degrees, clockwise, as the layout editor shows it.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(double x, double y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double scale() const { return scaleX_; }
    void setScale(double s) { scaleX_ = scaleY_ = s; }
    void setScale(double sx, double sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(double s) { scaleX_ = s; }
    void setScaleY(double s) { scaleY_ = s; }
    double rotation() const { return rotation_; }
    void setRotation(double degrees) { rotation_ = degrees; }

    // Appearance.
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    int opacity() const { return opacity_; }
    void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
    Color3 color() const { return color_; }
    void setColor(Color3 c) { color_ = c; }
    // When on, this node's opacity multiplies into its children's.
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadesOpacity(bool on) { cascadeOpacity_ = on; }
    // Opacity as drawn (0..1), after the cascade from ancestors.
    double displayedOpacity() const;

    // Drawing order.
    int localZ() const { return localZ_; }
    void setLocalZ(int z);
    // A node given a global z draws its whole subtree with it, except the
    // parts below that are given one of their own; globalZ() is the value
    // given to this node (0 when none was).
    double globalZ() const { return globalZ_; }
    void setGlobalZ(double z) {
        globalZ_ = z;
        hasGlobalZ_ = true;
    }
    bool hasGlobalZ() const { return hasGlobalZ_; }
    // An overlay and its subtree draw above everything else in the scene and
    // are touched first, whatever the global z-orders; among overlays the
    // usual order holds.
    bool isOverlay() const { return overlay_; }
    void setOverlay(bool on) { overlay_ = on; }
    std::size_t arrival() const { return arrival_; }

    // Tree.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    // Direct child with this name, or nullptr.
    Node* childNamed(const std::string& name) const;
    // First node of this name below this one, depth first (this node excluded).
    Node* findNamed(const std::string& name) const;
    // "a/b/c": child a, its child b, its child c.
    Node* findPath(const std::string& path) const;
    // Direct child with this name; when absent logs the name and this node
    // once and adds a hidden, empty stand-in child of that name, which lives
    // as long as this node and is what later asks find.
    Node* requireChild(const std::string& name);
    // True for the stand-ins requireChild makes.
    bool isStandIn() const { return standIn_; }

    // Life in the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its descendants' actions and schedules.
    virtual void cleanup();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionsByTag(int tag);
    int runningActionCount() const;
    const std::vector<RefPtr<Action>>& actions() const { return actions_; }
    // Advances this node's actions; called by the director's scheduler.
    void stepActions(double dt, long frame);

    // Per-step callback that runs while the node is running (particles, physics).
    void setUpdateCallback(std::function<void(double)> fn);
    void stepUpdate(double dt);
    bool hasUpdateCallback() const { return static_cast<bool>(update_); }

    // Geometry.
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const { return nodeToWorld().inverse(); }
    Vec2 toNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
    Vec2 toWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
    // The (0, 0, content size) box under nodeToParent, in the parent's space.
    Rect boundingBox() const;
    // The same box in world (design) space.
    Rect worldBoundingBox() const;

    // Drawing: the director walks the tree and calls draw for each visible node.
    virtual void draw(RenderContext&, const Affine& /*world*/, double /*opacity*/) {}
    // Adds type-specific fields to the node dump.
    virtual void describe(nlohmann::json& out) const;

    // Children in drawing order: negative z first, then the rest, each by
    // local z, stable by insertion.
    std::vector<Node*> sortedChildren() const;

private:
    void stepAction(const RefPtr<Action>& action, double dt, long frame);

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    int opacity_ = 255;
    Color3 color_;
    bool cascadeOpacity_ = false;
    int localZ_ = 0;
    double globalZ_ = 0;
    bool hasGlobalZ_ = false;
    bool overlay_ = false;
    std::size_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool running_ = false;
    bool standIn_ = false;
    std::vector<RefPtr<Action>> actions_;
    std::function<void(double)> update_;
};

}  // namespace engine
