// Advertising through the manager on a fake service: initialisation once per run, the
// ready checks, the interstitial, the banner's wait for initialisation, the rewarded
// placement and its event, and everything switched off.
#include <string>
#include <vector>

#include "tests/game/services/ServicesFixture.h"

namespace {
using AdsManagerTest = ServicesFixture;

struct RewardListener : Object {
  std::vector<int> got;
  void OnReward(int index) { got.push_back(index); }
};

TEST_F(AdsManagerTest, TheFirstFrameInitialisesTheServiceOncePerRun) {
  Build();
  EXPECT_TRUE(ads->calls.empty()) << "nothing at creation";
  Frames(1);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"SetListener", "Initialize game42 test"}));
  EXPECT_EQ(ads->listener, adsManager);
  // The menu again: its duplicate goes at creation and never reaches a first frame.
  AdsManager* first = adsManager;
  Build();
  ASSERT_EQ(adsManager, first);
  EXPECT_EQ(Node::FindAll("AdsManager").size(), 1u);
  Frames(2);
  EXPECT_EQ(AdsManager::Instance(), adsManager) << "the first instance lives on";
  EXPECT_EQ(ads->Count("Initialize game42 test"), 1);
  EXPECT_EQ(ads->listener, adsManager);
}

TEST_F(AdsManagerTest, WithAdsOffNothingHappens) {
  Build(/*adsOff=*/true);
  Frames(1);
  ads->initialised = true;
  ads->ready = {"video", "rewardedVideo", "banner"};
  EXPECT_FALSE(adsManager->isInterstitialReady());
  EXPECT_FALSE(adsManager->isRewardedReady());
  adsManager->ShowBanner();
  adsManager->HideBanner();
  adsManager->ShowInterstitialAd();
  adsManager->ShowRewardedAd(3);
  Seconds(2.0);
  EXPECT_TRUE(ads->calls.empty()) << ads->calls.front();
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(AdsManagerTest, TheInterstitialWhenReadyAndWhenNot) {
  Build();
  Frames(1);
  ads->calls.clear();
  const std::string notReady = "Interstitial ad not ready at the moment! Please try again later!";
  EXPECT_FALSE(adsManager->isInterstitialReady());
  adsManager->ShowInterstitialAd();
  EXPECT_EQ(Log::Count(notReady), 1);
  EXPECT_EQ(ads->Count("Show video"), 0);
  ads->ready = {"video"};
  EXPECT_TRUE(adsManager->isInterstitialReady());
  EXPECT_FALSE(adsManager->isRewardedReady());
  adsManager->ShowInterstitialAd();
  EXPECT_EQ(ads->Count("Show video"), 1);
  // Ready at the check, gone by the call: the line, and nothing shown.
  EXPECT_TRUE(adsManager->isInterstitialReady());
  ads->ready.clear();
  adsManager->ShowInterstitialAd();
  EXPECT_EQ(Log::Count(notReady), 2);
  EXPECT_EQ(ads->Count("Show video"), 1);
}

TEST_F(AdsManagerTest, TheRewardedPlacementAndItsEvent) {
  Build();
  Frames(1);
  struct Case {
    const char* what;
    bool subscribed;
    std::string placement;
    AdResult result;
    bool raised;
  } cases[] = {
      {"watched to the end", true, "rewardedVideo", AdResult::Finished, true},
      {"skipped", true, "rewardedVideo", AdResult::Skipped, false},
      {"failed", true, "rewardedVideo", AdResult::Failed, false},
      {"no subscriber", false, "rewardedVideo", AdResult::Finished, false},
      {"an interstitial finished", true, "video", AdResult::Finished, false},
      {"a banner finished", true, "banner", AdResult::Finished, false},
      {"a placement differing in case", true, "RewardedVideo", AdResult::Finished, false},
  };
  int index = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewardListener l;
    if (c.subscribed) AdsManager::AddRewardHandler(&l, &RewardListener::OnReward);
    ads->ready = {"rewardedVideo"};
    EXPECT_TRUE(adsManager->isRewardedReady());
    adsManager->ShowRewardedAd(++index);
    EXPECT_EQ(ads->calls.back(), "Show rewardedVideo");
    ads->Finish(c.placement, c.result);
    EXPECT_EQ(l.got, c.raised ? std::vector<int>{index} : std::vector<int>{});
    if (c.subscribed) AdsManager::RemoveRewardHandler(&l, &RewardListener::OnReward);
    EXPECT_EQ(AdsManager::RewardHandlerCount(), 0);
  }
}

TEST_F(AdsManagerTest, ARewardedShowThatIsNotReadyKeepsTheIndex) {
  Build();
  Frames(1);
  RewardListener l;
  AdsManager::AddRewardHandler(&l, &RewardListener::OnReward);
  ads->ready = {"rewardedVideo"};
  adsManager->ShowRewardedAd(3);
  ads->ready.clear();
  EXPECT_FALSE(adsManager->isRewardedReady());
  adsManager->ShowRewardedAd(9);
  EXPECT_EQ(Log::Count("Rewarded ad not ready at the moment! Please try again later!"), 1);
  EXPECT_EQ(ads->Count("Show rewardedVideo"), 1);
  // The finish of the one that did start still carries its own index, twice over.
  ads->Finish("rewardedVideo", AdResult::Finished);
  ads->Finish("rewardedVideo", AdResult::Finished);
  EXPECT_EQ(l.got, (std::vector<int>{3, 3}));
  AdsManager::RemoveRewardHandler(&l, &RewardListener::OnReward);
}

TEST_F(AdsManagerTest, TheBannerWaitsForInitialisation) {
  Build();
  Frames(1);
  ads->calls.clear();
  adsManager->ShowBanner();
  adsManager->ShowBanner();  // a second call while the first waits starts no second wait
  Seconds(1.2);
  EXPECT_TRUE(ads->calls.empty()) << "still waiting";
  ads->initialised = true;
  Seconds(0.55);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"SetBannerPosition bottom", "ShowBanner banner"}));
  Seconds(2.0);
  EXPECT_EQ(ads->calls.size(), 2u) << "the wait ended with the banner";
  // Once initialised the banner shows at the call; hiding keeps it for later.
  adsManager->HideBanner();
  adsManager->ShowBanner();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"SetBannerPosition bottom", "ShowBanner banner", "HideBanner",
                                                  "SetBannerPosition bottom", "ShowBanner banner"}));
}

TEST_F(AdsManagerTest, TheBannerWaitChecksEveryHalfSecondOfGameTime) {
  Build();
  Frames(1);
  adsManager->ShowBanner();
  // Game time stands still while paused, and so does the wait.
  Time::SetScale(0.0f);
  ads->initialised = true;
  Seconds(2.0);
  EXPECT_EQ(ads->Count("ShowBanner banner"), 0);
  Time::SetScale(1.0f);
  Seconds(0.3);
  EXPECT_EQ(ads->Count("ShowBanner banner"), 0);
  Seconds(0.3);
  EXPECT_EQ(ads->Count("ShowBanner banner"), 1);
}
}  // namespace
