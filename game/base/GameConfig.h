#pragma once
// The addresses the game uses, as the build set them, unless the host
// replaced them before launch (the desktop host's --promo-*-url and
// --privacy-url flags). The running session holds the one copy
// (GameSession::config()), read whenever a request or a screen needs one.
#include <string>

struct GameConfig {
    std::string promoBannerUrl;
    std::string promoMoreAppsUrl;
    std::string privacyUrl;
    std::string sisterAppUrl;

    // The build-time settings.
    static GameConfig fromBuild();
};
