#pragma once
// Layout JSON (the format is written up in docs/layout-format.md) to a
// LayoutPlan. The file is either good or broken: any shape error makes the
// whole parse fail with one message, so a broken file gives one log line.
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/LayoutPlan.h"

namespace engine {

struct LayoutParseResult {
    std::optional<LayoutPlan> plan;
    std::string error;                  // when plan is empty
    std::vector<std::string> warnings;  // tolerated oddities (unknown node type ...)
};

LayoutParseResult parseLayout(const std::string& text, const std::string& file);

}  // namespace engine
