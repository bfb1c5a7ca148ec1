#pragma once

namespace engine {

// Key codes the game sees on key release.
constexpr int kKeyBack = 6;  // escape on the desktop, back on a phone
constexpr int kKeyBackspace = 7;

}  // namespace engine
