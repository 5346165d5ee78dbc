/*
 * Holds the installed ad provider and runs the desktop one as a small state machine driven by the
 * clock and by calls from the game. Initialize sets a due time, and IsInitialized compares it with
 * the clock when asked, so no timer is involved. Show passes through IsReady, marks the placement
 * as showing and hands it to the presenter; Complete ends that state and tells the listener.
 */
#include "engine/services/AdService.h"

#include "engine/core/Time.h"
#include "engine/services/DesktopAdService.h"

namespace services {
namespace {
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> provider;
  return provider;
}
}  // namespace

AdService& Ads() {
  auto& p = Slot();
  // Created on first use, and again after SetAds(nullptr) has emptied the slot.
  if (!p) p = std::make_unique<DesktopAdService>();
  return *p;
}

void SetAds(std::unique_ptr<AdService> provider) { Slot() = std::move(provider); }
}  // namespace services

void DesktopAdService::Initialize(const std::string& gameId, bool testMode) {
  // Initialising again before the first has come through starts the wait over.
  if (!initialised_) initialiseAt_ = Time::UnscaledNow() + delay_;
  testMode_ = testMode;
}

bool DesktopAdService::IsInitialized() {
  // Once initialised it stays so, whatever the clock does later.
  if (!initialised_ && initialiseAt_ >= 0.0 && Time::UnscaledNow() >= initialiseAt_) initialised_ = true;
  return initialised_;
}

bool DesktopAdService::IsReady(const std::string& placementId) {
  if (placementId.empty() || !IsInitialized() || CardShowing()) return false;
  // The set insert succeeds once per placement, so OnAdReady is sent on the first successful query
  // and not on later ones.
  if (announced_.insert(placementId).second && listener_) listener_->OnAdReady(placementId);
  return true;
}

void DesktopAdService::Show(const std::string& placementId) {
  if (!IsReady(placementId)) {
    if (listener_) listener_->OnAdError("placement " + placementId + " is not ready");
    return;
  }
  // Set before the callbacks, so CardShowing is already true inside OnAdStart and a presenter that
  // calls Complete at once finds a matching placement.
  showing_ = placementId;
  if (listener_) listener_->OnAdStart(placementId);
  if (!presenter_.showCard) {
    Complete(placementId, AdResult::Failed);
    return;
  }
  presenter_.showCard(placementId);
}

void DesktopAdService::Complete(const std::string& placementId, AdResult result) {
  if (showing_ != placementId) return;  // a stale card
  // Cleared before OnAdFinish, so the listener may show another placement from inside that
  // callback.
  showing_.clear();
  if (listener_) listener_->OnAdFinish(placementId, result);
}

void DesktopAdService::SetBannerPosition(BannerPosition position) {
  position_ = position;
  Redraw();
}

void DesktopAdService::ShowBanner(const std::string& placementId) {
  if (!IsInitialized() || placementId.empty()) return;
  bannerPlacement_ = placementId;
  bannerVisible_ = true;
  Redraw();
}

void DesktopAdService::HideBanner() {
  if (!bannerVisible_) return;
  bannerVisible_ = false;
  Redraw();
}

void DesktopAdService::Redraw() {
  if (presenter_.banner) presenter_.banner(bannerVisible_, bannerPlacement_, position_);
}
