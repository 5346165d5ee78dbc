// The desktop advertising provider: initialised a moment after start, placements ready
// while no card is up, the card's outcome reported back, and the banner strip.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/DesktopAdService.h"
#include "tests/support/TestSupport.h"

namespace {
// Drives the desktop ad provider through its start-up delay, its cards and its banner, and
// compares what it reports with lists of strings. Heard writes each listener call down as one
// line, so a single comparison covers the kind, order and number of calls. Presenter callbacks
// stand in for the drawing side and record what they are asked to show. The provider must be
// initialised and given time through Frames or Seconds before a placement can be shown.
struct Heard final : AdListener {
  std::vector<std::string> calls;
  void OnAdReady(const std::string& p) override { calls.push_back("ready " + p); }
  void OnAdError(const std::string& m) override { calls.push_back("error " + m); }
  void OnAdStart(const std::string& p) override { calls.push_back("start " + p); }
  void OnAdFinish(const std::string& p, AdResult r) override {
    calls.push_back("finish " + p + (r == AdResult::Finished ? " finished" : r == AdResult::Skipped ? " skipped" : " failed"));
  }
};

using DesktopAdServiceTest = EngineTest;

TEST_F(DesktopAdServiceTest, InitialisedAMomentAfterStart) {
  DesktopAdService ads(0.5);
  Heard heard;
  ads.SetListener(&heard);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsReady("video")) << "nothing is ready before initialisation";
  ads.Initialize("game", true);
  EXPECT_TRUE(ads.TestMode());
  // 0.4 s falls short of the 0.5 s delay and the next 0.2 s goes past it. Neither check sits on
  // the limit, where frame rounding would decide.
  Seconds(0.4);
  EXPECT_FALSE(ads.IsInitialized());
  Seconds(0.2);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_FALSE(ads.IsReady("")) << "an empty placement is never ready";
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"ready video"})) << "announced once";
}

TEST_F(DesktopAdServiceTest, TheCardReportsHowItEnded) {
  DesktopAdService ads(0.0);
  Heard heard;
  ads.SetListener(&heard);
  ads.Initialize("game", false);
  Frames(1);
  // Headless: no card can be drawn, so the placement fails at once.
  ads.Show("video");
  EXPECT_FALSE(ads.CardShowing());
  // A show that fails is still reported in full, with a start and a finish, so a caller waiting
  // for the finish is not left hanging.
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"ready video", "start video", "finish video failed"}));

  std::vector<std::string> cards;
  // The first callback draws cards, the second the banner; the one a test does not need stays
  // empty.
  ads.SetPresenter({[&](const std::string& p) { cards.push_back(p); }, nullptr});
  struct Case {
    const char* placement;
    AdResult result;
    const char* heard;
  } cases[] = {{"video", AdResult::Finished, "finish video finished"},
               {"rewardedVideo", AdResult::Skipped, "finish rewardedVideo skipped"}};
  ads.IsReady("rewardedVideo");  // announced now, so each case hears only its own show
  for (const Case& c : cases) {
    heard.calls.clear();
    ads.Show(c.placement);
    EXPECT_TRUE(ads.CardShowing());
    EXPECT_FALSE(ads.IsReady("video")) << "one card at a time";
    ads.Show("video");  // refused while the card is up
    ads.Complete("other", AdResult::Finished);  // not the card on show: ignored
    ads.Complete(c.placement, c.result);
    ads.Complete(c.placement, c.result);  // twice: reported once
    EXPECT_FALSE(ads.CardShowing());
    // Start, error and finish are expected. The assertion guards the access to element 1 below.
    ASSERT_GE(heard.calls.size(), 3u);
    // rfind with position 0 matches at the front and nowhere else, so a result of 0 means "starts
    // with".
    EXPECT_EQ(heard.calls.front().rfind("start ", 0), 0u) << heard.calls.front();
    EXPECT_EQ(heard.calls[1].rfind("error ", 0), 0u) << "a second show while one is up is an error";
    EXPECT_EQ(heard.calls.back(), c.heard);
    // The last element alone would not reveal a second report, as it would have the same text.
    EXPECT_EQ(std::count(heard.calls.begin(), heard.calls.end(), std::string(c.heard)), 1);
  }
  // Two entries for four Show calls: the refused ones never reached the presenter.
  EXPECT_EQ(cards, (std::vector<std::string>{"video", "rewardedVideo"}));
}

TEST_F(DesktopAdServiceTest, TheBannerStrip) {
  DesktopAdService ads(0.5);
  std::vector<std::string> strip;
  ads.SetPresenter({nullptr, [&](bool visible, const std::string& p, BannerPosition pos) {
                      strip.push_back(std::string(visible ? "show " : "hide ") + p +
                                      (pos == BannerPosition::BottomCenter ? " bottom" : " top"));
                    }});
  // This early call is dropped, not kept for later: no "show" appears in the strip until the
  // second call.
  ads.ShowBanner("banner");
  EXPECT_FALSE(ads.BannerVisible()) << "not before initialisation";
  ads.Initialize("game", false);
  Seconds(0.6);
  // A new position is passed on even while the banner is hidden. No placement is set yet, which
  // explains the two spaces in "hide  bottom".
  ads.SetBannerPosition(BannerPosition::BottomCenter);
  ads.ShowBanner("banner");
  EXPECT_TRUE(ads.BannerVisible());
  EXPECT_EQ(ads.BannerPlacement(), "banner");
  ads.HideBanner();
  ads.HideBanner();  // already hidden: nothing more
  EXPECT_FALSE(ads.BannerVisible());
  EXPECT_EQ(strip, (std::vector<std::string>{"hide  bottom", "show banner bottom", "hide banner bottom"}));
}
}  // namespace
