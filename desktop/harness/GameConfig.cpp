/*
 * Keeps one process-wide set of overrides, starting with none given; each new set replaces it
 * whole.
 */
#include "desktop/harness/GameConfig.h"

namespace harness {
namespace {
GameConfig& current() {
    static GameConfig config;
    return config;
}
}  // namespace

const GameConfig& gameConfig() {
    return current();
}
void setGameConfig(GameConfig config) {
    current() = std::move(config);
}

}  // namespace harness
