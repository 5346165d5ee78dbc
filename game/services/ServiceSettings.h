#pragma once
// The identifiers the outside services know this game by. They are settings, not secrets:
// a build may give its own (CMake cache variables of the same names, cmake/Targets.cmake).
// The defaults are placeholders that no service knows.
#include <string_view>

#ifndef ELEVENS_AD_GAME_ID
#define ELEVENS_AD_GAME_ID "elevens-placeholder-game"
#endif
#ifndef ELEVENS_AD_BANNER_ID
#define ELEVENS_AD_BANNER_ID "banner"
#endif
#ifndef ELEVENS_AD_INTERSTITIAL_ID
#define ELEVENS_AD_INTERSTITIAL_ID "video"
#endif
#ifndef ELEVENS_AD_REWARDED_ID
#define ELEVENS_AD_REWARDED_ID "rewardedVideo"
#endif
#ifndef ELEVENS_LEADERBOARD_ID
#define ELEVENS_LEADERBOARD_ID "elevens_most_wins"
#endif
#ifndef ELEVENS_STORE_NAME
#define ELEVENS_STORE_NAME "desktop"
#endif
#ifndef ELEVENS_ANALYTICS_CLASS
#define ELEVENS_ANALYTICS_CLASS "com.elevens.analytics.EventPlugin"
#endif
#ifndef ELEVENS_ANALYTICS_APP_ID
#define ELEVENS_ANALYTICS_APP_ID "ELVN0011"
#endif

namespace service_settings {
inline constexpr std::string_view kAdGameId = ELEVENS_AD_GAME_ID;
inline constexpr std::string_view kBannerPlacementId = ELEVENS_AD_BANNER_ID;
inline constexpr std::string_view kInterstitialPlacementId = ELEVENS_AD_INTERSTITIAL_ID;
inline constexpr std::string_view kRewardedPlacementId = ELEVENS_AD_REWARDED_ID;
inline constexpr bool kAdTestMode = true;
inline constexpr std::string_view kLeaderboardId = ELEVENS_LEADERBOARD_ID;
inline constexpr std::string_view kStoreName = ELEVENS_STORE_NAME;
inline constexpr std::string_view kAnalyticsClass = ELEVENS_ANALYTICS_CLASS;
inline constexpr std::string_view kAnalyticsAppId = ELEVENS_ANALYTICS_APP_ID;
static_assert(kAnalyticsAppId.size() == 8, "the analytics application identifier has 8 characters");
// The Java class of the phone build that publishes the running activity, and its field.
inline constexpr std::string_view kActivityClass = "org.libsdl.app.SDLActivity";
inline constexpr std::string_view kActivityField = "mSingleton";

// Advertising switched off: the preference "AdsOff" = 1, or the --ads-off option of this run.
bool AdsOff();
void SetAdsOffForRun(bool off);
}  // namespace service_settings
