#pragma once
// A layout file as parsed: the node tree to build and the timeline. Parsed
// once per file and shared by every tree and timeline made from it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/layout/TimelineData.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LayoutNodeKind { Node, Sprite, Particle, Bone, ProgressBar };

struct NodePlan {
    std::string name;
    LayoutNodeKind kind = LayoutNodeKind::Node;
    Vec2 position;
    Vec2 anchor;  // already defaulted by kind
    // Absent: 0, or the picture's width / height for Sprite and ProgressBar.
    std::optional<double> width, height;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, clockwise
    int z = 0;
    int opacity = 255;
    bool visible = true;
    Color3 color;
    std::string texture;                       // Sprite, ProgressBar
    Blend blend = Blend::Alpha;                // Sprite
    std::string plist;                         // Particle
    std::optional<Vec2> midpoint, changeRate;  // ProgressBar
    double percent = 0;                        // ProgressBar
    std::vector<NodePlan> children;
};

struct LayoutPlan {
    std::string file;
    NodePlan root;
    std::shared_ptr<const TimelineData> timeline;
};

}  // namespace engine
