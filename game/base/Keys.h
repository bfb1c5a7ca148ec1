#pragma once
// Every settings key the game uses, letter for letter. The host activity
// shares the store, so these spellings are a contract ("laodingImages",
// "Responce" and "Bigg" included).
namespace keys {

// Shell and sound.
inline constexpr const char* kSoundState = "soundState";
inline constexpr const char* kTouchState = "touchState";
inline constexpr const char* kMenuBuiltOnce = "dDone";
inline constexpr const char* kExitVisible = "exitVisible";
// A grown-up's gate before a store or web page opens (screens/GrownUpGate.h);
// written by the host only, false by default.
inline constexpr const char* kParentalGate = "parentalGate";

// Written at every splash.
inline constexpr const char* kRulesMetaResponse = "rulesMetaResponce";
inline constexpr const char* kRulesExitMetaResponse = "rulesExitMetaResponce";
inline constexpr const char* kExitImagePath = "exitImagePath";
inline constexpr const char* kAdImagePath = "adImagePath";
inline constexpr const char* kNewImagePath = "newImagePath";
inline constexpr const char* kLoadingImages = "laodingImages";
inline constexpr const char* kDownloadAdImageComplete = "downloadAdImageComplete";
inline constexpr const char* kDownloadExitImageComplete = "downloadExitImageComplete";
inline constexpr const char* kDownloadThumbImageComplete = "downloadThumbImageComplete";
inline constexpr const char* kStatus = "status";

// Main menu and privacy popup.
inline constexpr const char* kInternetOff = "internetoff";
inline constexpr const char* kFirstLoad = "firstLoad";
inline constexpr const char* kPrivacyLoad = "privacyload";

// Activities and the level-complete popup.
inline constexpr const char* kHandPointerPosition = "HandPointerPosition";
inline constexpr const char* kHandOnScene = "handOnScene";
inline constexpr const char* kInterAdLoaded = "interAdLoaded";  // written by the host only

// Exit dialog and interstitial wait screen.
inline constexpr const char* kIsOnLoading = "isOnLoading";
inline constexpr const char* kIsOnMain = "isOnMain";  // written by the host only
inline constexpr const char* kBigBannerLoad = "BigBannerload";
inline constexpr const char* kUseCase = "useCase";  // written by the host only
inline constexpr const char* kLoad = "load";

// Promotion client.
inline constexpr const char* kDownloadBigBanner = "downloadBigBanner";
inline constexpr const char* kDownloadMoreApps = "downloadmoreapps";
inline constexpr const char* kBigBannerResponse = "rulesloadBiggerBannerResponce";
inline constexpr const char* kMoreAppsResponse = "rulesloadMoreAppResponce";

}  // namespace keys
