#pragma once
// An advertising provider for tests: it is initialised, ready or not as the test says, and
// records every call in order ("Initialize gameX test", "Show placement", ...). Callbacks
// reach the listener only when the test sends them.
#include <set>
#include <string>
#include <vector>

#include "engine/services/AdService.h"

class FakeAdService final : public AdService {
 public:
  bool initialised = false;
  std::set<std::string> ready;
  std::vector<std::string> calls;
  AdListener* listener = nullptr;

  void SetListener(AdListener* l) override {
    listener = l;
    calls.push_back(l ? "SetListener" : "SetListener null");
  }
  void Initialize(const std::string& gameId, bool testMode) override {
    calls.push_back("Initialize " + gameId + (testMode ? " test" : " live"));
  }
  bool IsInitialized() override { return initialised; }
  bool IsReady(const std::string& placementId) override { return ready.count(placementId) > 0; }
  void Show(const std::string& placementId) override { calls.push_back("Show " + placementId); }
  void SetBannerPosition(BannerPosition position) override {
    calls.push_back(position == BannerPosition::BottomCenter ? "SetBannerPosition bottom" : "SetBannerPosition top");
  }
  void ShowBanner(const std::string& placementId) override { calls.push_back("ShowBanner " + placementId); }
  void HideBanner() override { calls.push_back("HideBanner"); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  void Finish(const std::string& placementId, AdResult result) {
    if (listener) listener->OnAdFinish(placementId, result);
  }
};
