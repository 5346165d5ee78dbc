#pragma once
// An advertising service with banner, interstitial and rewarded placements. The game talks
// to whichever provider is installed: the desktop one by default, a fake in tests.
#include <memory>
#include <string>

enum class AdResult { Failed, Skipped, Finished };
enum class BannerPosition { BottomCenter, TopCenter };

// Callbacks of the service; all arrive on the main thread.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStart(const std::string& placementId) = 0;
  virtual void OnAdFinish(const std::string& placementId, AdResult result) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // One listener at a time; null removes it.
  virtual void SetListener(AdListener* listener) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() = 0;
  virtual bool IsReady(const std::string& placementId) = 0;
  // A full-screen placement (interstitial or rewarded).
  virtual void Show(const std::string& placementId) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placementId) = 0;
  // Hides the banner without destroying it.
  virtual void HideBanner() = 0;
};

namespace services {
// The installed provider (the desktop one until another is installed).
AdService& Ads();
// Installs a provider; null puts a fresh desktop provider back.
void SetAds(std::unique_ptr<AdService> provider);
}  // namespace services
