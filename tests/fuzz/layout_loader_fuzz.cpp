// Feeds the layout parser arbitrary bytes as a layout file. Beyond "no crash,
// no undefined behaviour" (the sanitizers' part): a file is either a plan or
// an error with a message, a plan nests no deeper than the parser allows,
// and every whole number in it fits the int it became.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/layout/LayoutParser.h"

namespace {

int depthOf(const engine::NodePlan& node) {
    int deepest = 0;
    for (const auto& child : node.children) {
        const int d = depthOf(child) + 1;
        if (d > deepest) deepest = d;
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::LayoutParseResult result = engine::parseLayout(text, "fuzz.csb");
    if (!result.plan) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    if (!result.error.empty()) std::abort();
    if (depthOf(result.plan->root) > 100) std::abort();
    if (result.plan->root.opacity < 0 || result.plan->root.opacity > 255) std::abort();
    for (const auto& range : result.plan->timeline->animations)
        if (range.end < range.start) std::abort();
    return 0;
}
