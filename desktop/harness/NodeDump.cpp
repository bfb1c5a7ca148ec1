/*
 * Turns a node tree into JSON, depth first from the given node. Common fields come from the node's
 * getters and type-specific ones from describe(), merged into an ordered object that keeps keys in
 * the order they are written.
 */
#include "desktop/harness/NodeDump.h"

#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace harness {

nlohmann::ordered_json dumpNode(const engine::Node& node) {
    nlohmann::json own = nlohmann::json::object();
    node.describe(own);

    nlohmann::ordered_json out;
    out["name"] = node.name();
    out["type"] = node.typeName();
    if (own.contains("tex")) out["tex"] = own["tex"];
    out["x"] = node.position().x;
    out["y"] = node.position().y;
    out["ax"] = node.anchor().x;
    out["ay"] = node.anchor().y;
    out["sx"] = node.scaleX();
    out["sy"] = node.scaleY();
    out["rot"] = node.rotation();
    out["w"] = node.contentSize().width;
    out["h"] = node.contentSize().height;
    out["z"] = node.localZ();
    out["gz"] = node.globalZ();
    out["visible"] = node.isVisible();
    out["opacity"] = node.opacity();
    const engine::Rect box = node.worldBoundingBox();
    out["bbox"] = {box.x, box.y, box.width, box.height};
    out["actions"] = node.runningActionCount();
    if (const engine::Timeline* timeline = engine::timelineOf(&node)) {
        // Pairs that each start with a string make nlohmann build an object here, while the plain
        // numbers of bbox make an array.
        out["timeline"] = {{"anim", timeline->currentAnimation()},
                           {"frame", timeline->currentFrame()},
                           {"playing", timeline->isPlaying()},
                           {"loop", timeline->isLooping()}};
    }
    if (own.contains("particle")) out["particle"] = own["particle"];
    // Extras come in alphabetical order, since own is a plain json object. One whose key is
    // already written is dropped: a described "x" cannot replace the position.
    for (auto& [key, value] : own.items())
        if (key != "tex" && key != "particle" && !out.contains(key)) out[key] = value;

    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : node.children()) children.push_back(dumpNode(*child));
    // Assigned after the extras, so the real child list replaces a described "children".
    out["children"] = std::move(children);
    return out;
}

nlohmann::ordered_json dumpRunningScene() {
    const engine::Scene* scene = engine::Director::instance().runningScene();
    return scene ? dumpNode(*scene) : nlohmann::ordered_json();
}

}  // namespace harness
