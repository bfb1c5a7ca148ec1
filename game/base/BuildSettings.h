#pragma once
// Build-time settings (CMake cache variables); the desktop host may override
// them at start-up through GameConfig.
namespace build {
extern const char* const kPackageId;
extern const char* const kSisterAppUrl;
extern const char* const kPrivacyUrl;
extern const char* const kPromoBannerUrl;
extern const char* const kPromoMoreAppsUrl;
extern const char* const kHostClass;
}  // namespace build
