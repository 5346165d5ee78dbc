/*
 * Puts the game's ad requests to the ad service and turns a finished rewarded ad into a reward
 * event. The claimed instance initialises the service once; the show calls then check readiness
 * themselves, and the banner alone waits for initialisation. The reward index travels through
 * ADIndex from ShowRewardedAd to OnAdFinish, and AdsOff turns requests away.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"

namespace service_settings {
namespace {
bool adsOffForRun = false;
}
// Either source is enough: the flag for this run, or a stored preference of exactly 1.
bool AdsOff() { return adsOffForRun || Prefs::GetInt("AdsOff") == 1; }
void SetAdsOffForRun(bool off) { adsOffForRun = off; }
}  // namespace service_settings

AdsManager::AdsManager() { Callable("BannerWait", &AdsManager::BannerWait); }

void AdsManager::OnCreate() { Claim(this); }

void AdsManager::OnStart() {
  if (AdsOff || Instance() != this || serviceStarted) return;
  serviceStarted = true;
  AdService& ads = services::Ads();
  // The listener goes in before Initialize, so a callback made during initialisation already has a
  // receiver.
  ads.SetListener(this);
  ads.Initialize(gameId, testMode);
}

void AdsManager::OnDestroy() {
  // The live instance goes only when the application (or a test's world) ends.
  if (Instance() == this) {
    services::Ads().SetListener(nullptr);
    serviceStarted = false;
  }
  Release(this);
}

void AdsManager::ShowBanner() {
  if (AdsOff) return;
  // One wait at a time: a second call while one is pending joins it.
  if (!IsCallPending("BannerWait")) BannerWait();
}

void AdsManager::BannerWait() {
  AdService& ads = services::Ads();
  if (ads.IsInitialized()) {
    ads.SetBannerPosition(BannerPosition::BottomCenter);
    ads.ShowBanner(BannerPlacementId);
    return;
  }
  CallLater("BannerWait", 0.5f);
}

void AdsManager::HideBanner() {
  if (!AdsOff) services::Ads().HideBanner();
}

void AdsManager::ShowInterstitialAd() {
  if (AdsOff) return;
  AdService& ads = services::Ads();
  if (ads.IsReady(InterstitialPlacementId))
    ads.Show(InterstitialPlacementId);
  else
    Log::Debug("Interstitial ad not ready at the moment! Please try again later!");
}

void AdsManager::ShowRewardedAd(int index) {
  if (AdsOff) return;
  AdService& ads = services::Ads();
  if (!ads.IsReady(RewardedPlacementId)) {
    Log::Debug("Rewarded ad not ready at the moment! Please try again later!");
    return;
  }
  // Stored before Show, so the index is in place even if the finish callback comes from inside
  // that call.
  ADIndex = index;
  ads.Show(RewardedPlacementId);
}

bool AdsManager::isInterstitialReady() { return !AdsOff && services::Ads().IsReady(InterstitialPlacementId); }

bool AdsManager::isRewardedReady() { return !AdsOff && services::Ads().IsReady(RewardedPlacementId); }

void AdsManager::OnAdFinish(const std::string& placementId, AdResult result) {
  // Skipped or failed rewarded ads, and finished interstitials, raise nothing.
  if (result != AdResult::Finished || placementId != RewardedPlacementId) return;
  if (OnRewardUserUpdate.Count() > 0) OnRewardUserUpdate.Raise(ADIndex);
}
