#include "engine/layout/Layout.h"

#include <map>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/Bone.h"
#include "engine/layout/LayoutParser.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Parsed files by name, valid for one set of asset folders.
class LayoutCache {
public:
    std::shared_ptr<const LayoutSpec> get(const std::string& file) {
        const Files& files = Director::instance().files();
        if (files.assetRoot() != root_ || files.searchPaths() != searchPaths_) {
            specs_.clear();
            root_ = files.assetRoot();
            searchPaths_ = files.searchPaths();
        }
        if (auto it = specs_.find(file); it != specs_.end()) return it->second;
        auto spec = load(file);
        // Failures are not kept: the file may appear later, and each failed
        // load owes its caller the log line.
        if (spec) specs_[file] = spec;
        return spec;
    }
    void clear() { specs_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const LayoutSpec>> specs_;
    std::string root_;
    std::vector<std::string> searchPaths_;

    static std::shared_ptr<const LayoutSpec> load(const std::string& file) {
        auto text = Director::instance().files().readText(file);  // logs when missing
        if (!text) return nullptr;
        LayoutParseResult result = parseLayout(*text, file);
        if (!result.spec) {
            logAssetProblem("malformed layout file \"" + file + "\": " + result.error);
            return nullptr;
        }
        for (const auto& warning : result.warnings) logAssetProblem("layout file \"" + file + "\": " + warning);
        return std::make_shared<const LayoutSpec>(std::move(*result.spec));
    }
};

LayoutCache& cache() {
    static LayoutCache instance;
    return instance;
}

Sprite* makeSprite(const LayoutNodeSpec& spec) {
    // A sprite without a picture is an empty frame, not a missing asset.
    return spec.texture.empty() ? makeAutoreleased<Sprite>() : Sprite::create(spec.texture);
}

Node* makeNode(const LayoutNodeSpec& spec) {
    switch (spec.kind) {
    case LayoutNodeKind::Sprite: {
        Sprite* sprite = makeSprite(spec);
        sprite->setBlend(spec.blend);
        return sprite;
    }
    case LayoutNodeKind::ProgressBar: {
        ProgressBar* bar = ProgressBar::create(makeSprite(spec));
        if (spec.midpoint) bar->setMidpoint(*spec.midpoint);
        if (spec.changeRate) bar->setBarChangeRate(*spec.changeRate);
        bar->setPercentage(spec.percent);
        return bar;
    }
    case LayoutNodeKind::Particle: return ParticleSystem::create(spec.plist);
    case LayoutNodeKind::Bone: return Bone::create();
    case LayoutNodeKind::Node: break;
    }
    return Node::create();
}

Node* build(const LayoutNodeSpec& spec) {
    Node* node = makeNode(spec);
    node->setName(spec.name);
    node->setPosition(spec.position);
    node->setAnchor(spec.anchor);
    Size size = node->contentSize();  // the picture's, for sprites and bars
    if (spec.width) size.width = *spec.width;
    if (spec.height) size.height = *spec.height;
    node->setContentSize(size);
    node->setScale(spec.scaleX, spec.scaleY);
    node->setRotation(spec.rotation);
    node->setLocalZ(spec.z);
    node->setOpacity(spec.opacity);
    node->setVisible(spec.visible);
    node->setColor(spec.color);
    node->setCascadesOpacity(true);
    for (const auto& child : spec.children) node->addChild(build(child), child.z);
    return node;
}

}  // namespace

Node* loadLayout(const std::string& file) {
    auto spec = cache().get(file);
    if (!spec) {
        Node* standIn = Node::create();
        standIn->setCascadesOpacity(true);
        return standIn;
    }
    return build(spec->root);
}

Timeline* loadTimeline(const std::string& file) {
    auto spec = cache().get(file);
    if (!spec) {
        auto empty = std::make_shared<TimelineData>();
        empty->file = file;
        return Timeline::create(std::move(empty));
    }
    return Timeline::create(spec->timeline);
}

void clearLayoutCache() { cache().clear(); }

}  // namespace engine
