#pragma once
// The node dump: a node tree as JSON, in the shape tools and tests read
//
//   {"name","type","tex","x","y","ax","ay","sx","sy","rot","w","h","z","gz",
//    "visible","opacity","bbox":[x,y,w,h],"actions":N,
//    "timeline":{"anim","frame","playing","loop"},"particle":{"active"},
//    "children":[...]}
//
// with bbox in design space, and the fields that do not apply to a node
// ("tex", "timeline", "particle", ...) left out. Type-specific extras the
// node describes itself with come after "particle".
#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace harness {

nlohmann::ordered_json dumpNode(const engine::Node& node);
// The running scene's tree, or null when nothing runs.
nlohmann::ordered_json dumpRunningScene();

}  // namespace harness
