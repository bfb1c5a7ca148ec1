#pragma once
// Addresses the host may override for the game (`--promo-banner-url`,
// `--promo-moreapps-url`, `--privacy-url`). An empty optional keeps the
// game's build-time setting.
#include <optional>
#include <string>

namespace harness {

struct GameConfig {
    std::optional<std::string> promoBannerUrl;
    std::optional<std::string> promoMoreAppsUrl;
    std::optional<std::string> privacyUrl;
};

// The overrides of the run in progress (set by the harness before launch),
// for the game's start-up code to read.
const GameConfig& gameConfig();
void setGameConfig(GameConfig config);

}  // namespace harness
