#pragma once
// Advertising placements: interstitials on the menu and at half and full time, the banner.
#include "engine/core/Component.h"
#include "game/model/Singleton.h"

class AdsManager : public Component, public LongLivedSingleton<AdsManager> {
 public:
  bool AdsOff = false;
  void OnCreate() override { Claim(this); }
  void OnDestroy() override { Release(this); }
  bool isInterstitialReady() { return false; }
  void ShowInterstitialAd() {}
  void HideBanner() {}
};
