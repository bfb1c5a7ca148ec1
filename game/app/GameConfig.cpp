/*
 * Fills a GameConfig by position, so the constants' order must match its fields.
 */
#include "app/GameConfig.h"

#include "app/BuildSettings.h"

GameConfig GameConfig::fromBuild() {
    return {build::kPromoBannerUrl, build::kPromoMoreAppsUrl, build::kPrivacyUrl, build::kSisterAppUrl};
}
