/*
 * Copies the build's address constants into the configuration a session starts with.
 */
#include "base/GameConfig.h"

#include "base/BuildSettings.h"

GameConfig GameConfig::fromBuild() {
    // Filled by position, so the order must follow the fields of GameConfig.
    return {build::kPromoBannerUrl, build::kPromoMoreAppsUrl, build::kPrivacyUrl, build::kSisterAppUrl};
}
