#pragma once
// The game played by itself: the scenario scripts of tests/scripts/autoplay_*,
// built into the program, one part per activity, run in order.
#include <string>
#include <vector>

#include "desktop/harness/Script.h"

namespace harness {

struct AutoplayPart {
    const char* name;
    const char* text;
};

const std::vector<AutoplayPart>& autoplayParts();

// All parts as one script. Their screenshots go into `screenshots` when it is
// given and are left out otherwise.
Script autoplayScript(const std::string& screenshots);

}  // namespace harness
