#pragma once
// Advertising placements: interstitials on the menu and at half and full time, the banner
// strip, and the rewarded placement with its event.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Singleton.h"
#include "engine/services/AdService.h"
#include "game/services/ServiceSettings.h"

class AdsManager : public Component, public AdListener, public Singleton<AdsManager> {
 public:
  using OnRewardUserEvent = Event<int>;

  AdsManager();

  // Scene values; the menu's copies come from the build's service settings.
  std::string gameId{service_settings::kAdGameId};
  std::string BannerPlacementId{service_settings::kBannerPlacementId};
  std::string InterstitialPlacementId{service_settings::kInterstitialPlacementId};
  std::string RewardedPlacementId{service_settings::kRewardedPlacementId};
  bool testMode = service_settings::kAdTestMode;
  bool AdsOff = false;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitialAd();
  void ShowRewardedAd(int index);
  bool isInterstitialReady();
  bool isRewardedReady();

  // Subscribing to the reward event; the handler gets the index given to ShowRewardedAd.
  template <class T>
  static void AddRewardHandler(T* object, void (T::*method)(int)) {
    OnRewardUserUpdate.Add(object, method);
  }
  template <class T>
  static void RemoveRewardHandler(T* object, void (T::*method)(int)) {
    OnRewardUserUpdate.Remove(object, method);
  }
  static int RewardHandlerCount() { return OnRewardUserUpdate.Count(); }

  // Listener callbacks of the advertising service.
  void OnAdReady(const std::string& placementId) override {}
  void OnAdError(const std::string& message) override {}
  void OnAdStart(const std::string& placementId) override {}
  void OnAdFinish(const std::string& placementId, AdResult result) override;


 private:
  void BannerWait();

  int ADIndex = 0;
  static inline OnRewardUserEvent OnRewardUserUpdate;
  // The service is initialised once per run (the live instance's life), whatever happens
  // to duplicates.
  static inline bool serviceStarted = false;
};
