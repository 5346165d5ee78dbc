#pragma once
// The desktop advertising provider: nothing leaves the machine and nothing from a third
// party is shown. It reports itself initialised a moment after Initialize, every placement
// ready while nothing is on screen, and hands the drawing of the full-screen card and the
// banner strip to a presenter the game installs. Without a presenter (headless runs) a
// full-screen placement fails at once.
#include <functional>
#include <set>
#include <string>

#include "engine/services/AdService.h"

class DesktopAdService final : public AdService {
 public:
  struct Presenter {
    // Puts the card for this placement on screen; the card calls Complete when it closes.
    std::function<void(const std::string& placementId)> showCard;
    // Shows or hides the strip for the placement at the given position.
    std::function<void(bool visible, const std::string& placementId, BannerPosition position)> banner;
  };

  explicit DesktopAdService(double initialiseAfterSeconds = 0.5) : delay_(initialiseAfterSeconds) {}

  void SetPresenter(Presenter p) { presenter_ = std::move(p); }
  // The card on show was closed (Finished) or skipped (Skipped), or could not stay (Failed).
  void Complete(const std::string& placementId, AdResult result);
  bool CardShowing() const { return !showing_.empty(); }
  bool BannerVisible() const { return bannerVisible_; }
  const std::string& BannerPlacement() const { return bannerPlacement_; }
  BannerPosition Position() const { return position_; }
  bool TestMode() const { return testMode_; }

  void SetListener(AdListener* listener) override { listener_ = listener; }
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() override;
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placementId) override;
  void HideBanner() override;

 private:
  void Redraw();
  double delay_;
  double initialiseAt_ = -1.0;  // unscaled time at which it counts as initialised
  bool initialised_ = false;
  bool testMode_ = false;
  AdListener* listener_ = nullptr;
  Presenter presenter_;
  std::string showing_;
  std::set<std::string> announced_;
  bool bannerVisible_ = false;
  std::string bannerPlacement_;
  BannerPosition position_ = BannerPosition::BottomCenter;
};
