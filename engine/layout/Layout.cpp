/*
 * Builds node trees and timelines from layout files. Both loaders take the parsed plan from one
 * shared cache, so a file used for its nodes and its timeline is parsed once while the asset
 * folders stay the same. loadLayout() prefetches the pictures and then builds fresh nodes from the
 * plan on each call. A file that fails to load is logged and yields an empty node or timeline
 * instead of null.
 */
#include "engine/layout/Layout.h"

#include <map>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/Bone.h"
#include "engine/layout/LayoutParser.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Parsed files by name, valid for one set of asset folders.
class LayoutCache {
public:
    // The same name can resolve to another file once the root or search paths change, so a
    // difference in either drops all plans. Shared ownership keeps a plan alive for a caller that
    // still holds it after that.
    std::shared_ptr<const LayoutPlan> get(const std::string& file) {
        const Files& files = Director::instance().files();
        if (files.assetRoot() != root_ || files.searchPaths() != searchPaths_) {
            plans_.clear();
            root_ = files.assetRoot();
            searchPaths_ = files.searchPaths();
        }
        if (auto it = plans_.find(file); it != plans_.end()) return it->second;
        auto plan = load(file);
        // Failures are not kept: the file may appear later, and each failed
        // load owes its caller the log line.
        if (plan) plans_[file] = plan;
        return plan;
    }
    void clear() { plans_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const LayoutPlan>> plans_;
    std::string root_;
    std::vector<std::string> searchPaths_;

    static std::shared_ptr<const LayoutPlan> load(const std::string& file) {
        auto text = Director::instance().files().readText(file);  // logs when missing
        if (!text) return nullptr;
        LayoutParseResult result = parseLayout(*text, file);
        if (!result.plan) {
            logAssetProblem("malformed layout file \"" + file + "\": " + result.error);
            return nullptr;
        }
        // Warnings leave the plan usable. They are logged on a real load only, so cache hits stay
        // quiet.
        for (const auto& warning : result.warnings) logAssetProblem("layout file \"" + file + "\": " + warning);
        return std::make_shared<const LayoutPlan>(std::move(*result.plan));
    }
};

LayoutCache& cache() {
    static LayoutCache instance;
    return instance;
}

Sprite* makeSprite(const NodePlan& plan) {
    // A sprite without a picture is an empty frame, not a missing asset.
    return plan.texture.empty() ? makeAutoreleased<Sprite>() : Sprite::create(plan.texture);
}

Node* makeNode(const NodePlan& plan) {
    switch (plan.kind) {
        case LayoutNodeKind::Sprite: {
            Sprite* sprite = makeSprite(plan);
            sprite->setBlend(plan.blend);
            return sprite;
        }
        case LayoutNodeKind::ProgressBar: {
            // The bar wraps a sprite made from the same plan. Midpoint and change rate are set
            // only when the file gives them; otherwise the bar keeps its own values.
            ProgressBar* bar = ProgressBar::create(makeSprite(plan));
            if (plan.midpoint) bar->setMidpoint(*plan.midpoint);
            if (plan.changeRate) bar->setBarChangeRate(*plan.changeRate);
            bar->setPercentage(plan.percent);
            return bar;
        }
        case LayoutNodeKind::Particle:
            return ParticleSystem::create(plan.plist);
        case LayoutNodeKind::Bone:
            return Bone::create();
        case LayoutNodeKind::Node:
            // Plain nodes leave the switch for the shared return below, which also catches a kind
            // outside the enum.
            break;
    }
    return Node::create();
}

void collectPictures(const NodePlan& plan, std::vector<std::string>& names) {
    if (!plan.texture.empty()) names.push_back(plan.texture);
    for (const auto& child : plan.children) collectPictures(child, names);
}

// A picture this many times smaller (either way) than the size the layout
// gives its sprite is a wrong file, not a picture meant to stretch: a 1 x 1
// where a screen-wide background belongs draws a flat colour, or nothing.
constexpr double kFarSmaller = 8;

// Logs a suspicious picture but changes nothing. For a 960 x 640 sprite, a 120 x 80 picture passes
// since 120 * 8 = 960 and 80 * 8 = 640, while 119 x 80 is reported: 119 * 8 = 952. Placeholders
// are left out.
void checkPictureFills(const NodePlan& plan, const Node* node, Size size, const std::string& file) {
    const Sprite* sprite = dynamic_cast<const Sprite*>(node);
    // A bar is measured by the picture of the sprite inside it.
    if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) sprite = bar->sprite();
    if (!sprite || !sprite->texture() || sprite->texture()->isPlaceholder()) return;
    const double width = sprite->texture()->width(), height = sprite->texture()->height();
    if (width * kFarSmaller >= size.width && height * kFarSmaller >= size.height) return;
    auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
    logAssetProblem("picture \"" + plan.texture + "\" (" + whole(width) + " x " + whole(height) +
                    ") is far smaller than the " + whole(size.width) + " x " + whole(size.height) + " sprite \"" +
                    plan.name + "\" of " + file + " it fills");
}

Node* build(const NodePlan& plan, const std::string& file) {
    Node* node = makeNode(plan);
    node->setName(plan.name);
    node->setPosition(plan.position);
    node->setAnchor(plan.anchor);
    // A file may give one side only: with just a width, the height stays what the node already
    // had.
    Size size = node->contentSize();  // the picture's, for sprites and bars
    if (plan.width) size.width = *plan.width;
    if (plan.height) size.height = *plan.height;
    if (plan.width || plan.height) checkPictureFills(plan, node, size, file);
    node->setContentSize(size);
    node->setScale(plan.scaleX, plan.scaleY);
    node->setRotation(plan.rotation);
    node->setLocalZ(plan.z);
    node->setOpacity(plan.opacity);
    node->setVisible(plan.visible);
    node->setColor(plan.color);
    node->setCascadesOpacity(true);
    // Recursion finishes a child's whole subtree before attaching it, and siblings are added in
    // file order.
    for (const auto& child : plan.children) node->addChild(build(child, file), child.z);
    return node;
}

}  // namespace

Node* loadLayout(const std::string& file) {
    auto plan = cache().get(file);
    if (!plan) {
        Node* standIn = Node::create();
        standIn->setCascadesOpacity(true);
        return standIn;
    }
    // The pictures its nodes show and those its timeline swaps in later.
    std::vector<std::string> pictures;
    collectPictures(plan->root, pictures);
    if (plan->timeline)
        for (const auto& track : plan->timeline->tracks)
            if (track.property == TrackProperty::Texture)
                for (const auto& key : track.keys)
                    if (!key.text.empty()) pictures.push_back(key.text);
    // Runs before build() creates the sprites. Names used by several nodes or keys are passed on
    // repeatedly.
    Director::instance().textures().prefetch(pictures);
    return build(plan->root, file);
}

Timeline* loadTimeline(const std::string& file) {
    auto plan = cache().get(file);
    if (!plan) {
        // The empty data still carries the file name.
        auto empty = std::make_shared<TimelineData>();
        empty->file = file;
        return Timeline::create(std::move(empty));
    }
    return Timeline::create(plan->timeline);
}

void clearLayoutCache() {
    cache().clear();
}

}  // namespace engine
