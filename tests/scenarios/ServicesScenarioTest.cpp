// Whole matches with the game services of the desktop: after one sign-in, each start signs
// in silently and every full time reports the stored counters, so the leaderboard and the
// achievements follow real play.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/app/Application.h"
#include "engine/core/Device.h"
#include "engine/services/AdService.h"
#include "engine/services/FakeAdService.h"
#include "engine/services/FakePlatformBridge.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "game/run/HeadlessMatch.h"
#include "game/frontend/UIManager.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"
#include "game/services/TambrelManager.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/TestSupport.h"

namespace {
using ServicesScenario = EngineTest;

// Nothing in the loop clears Prefs or the directory between seeds, so the later passes compare
// what has built up so far, not one match alone.
TEST_F(ServicesScenario, AchievementsAndTheLeaderboardFollowPlayedMatches) {
  TempDir data;
  Prefs::SetInt("Login", 1);  // signed in once before: every start signs in silently
  const std::string board = std::string(service_settings::kLeaderboardId);
  for (unsigned long long seed : {1ull, 2ull, 3ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each match is a run of its own, with the client reading the file the last one wrote.
    services::SetGames(std::make_unique<LocalGameServices>(data.Path()));
    MatchOptions o;
    o.seed = seed;
    o.pressSkip = true;
    const MatchReport r = PlayHeadlessMatch(o);
    ASSERT_TRUE(r.finished) << r.stuckIn;
    // A second object on the same directory answers from what was stored there, not from the
    // memory of the client that played the match.
    LocalGameServices reader(data.Path());
    reader.Initialize({});
    const auto unlocked = reader.Achievements();
    for (const auto& a : MultiplayerManager::kAchievements) {
      // The comparison runs both ways: with a threshold of 10, a counter of 9 must leave the
      // achievement locked and 10 must show it. Partial progress, such as 90 percent, counts as
      // locked.
      const bool holds = Prefs::GetInt(std::string(a.key)) >= a.threshold;
      const auto it = unlocked.find(std::string(a.id));
      const bool shown = it != unlocked.end() && it->second.percent >= 100.0 && it->second.unlockedAt > 0;
      EXPECT_EQ(shown, holds) << a.id << " with " << a.key << " = " << Prefs::GetInt(std::string(a.key));
    }
    const auto entries = reader.Leaderboard(board);
    // Still one entry after the third match: a new report has to replace the player's score, not
    // add a row. The assertion also guards the entries[0] below.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, Prefs::GetInt("WinCount"));
  }
  // With every counter at zero the checks above could pass without proving anything, so some play
  // must have been counted.
  EXPECT_GT(Prefs::GetInt("TotalGoal") + Prefs::GetInt("LossCount") + Prefs::GetInt("WinCount"), 0)
      << "three matches left some counter above zero";
  services::SetGames(nullptr);
  services::SetAds(nullptr);
}

// The real menu on fake providers: the advertising switch and the analytics events.
struct ServicesMenu : EngineTest {
  // Borrowed pointers: SetUp hands the objects themselves to services, and these stay usable until
  // TearDown replaces them with null.
  FakeAdService* ads = nullptr;
  FakePlatformBridge* bridge = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    Device::OverrideSystemMemoryMB(8000);
    auto a = std::make_unique<FakeAdService>();
    auto b = std::make_unique<FakePlatformBridge>();
    // Taken before the moves below, which leave a and b empty.
    ads = a.get();
    bridge = b.get();
    ads->initialised = true;
    ads->ready = {std::string(service_settings::kInterstitialPlacementId)};
    services::SetAds(std::move(a));
    services::SetBridge(std::move(b));  // the phone, so every event is seen
    TambrelManager::ResetForTests();
    Prefs::SetInt("FTL", 1);
  }
  void TearDown() override {
    Device::OverrideSystemMemoryMB(-1);
    // The base class tears down first, while the fakes are still installed for anything that calls
    // them on the way out.
    EngineTest::TearDown();
    // The last advertising case leaves this switch on, and it would carry over into the next test.
    service_settings::SetAdsOffForRun(false);
    services::SetAds(nullptr);
    services::SetBridge(nullptr);
    TambrelManager::ResetForTests();
  }
  // Starts the menu and runs one frame before looking it up. Returns null if the node or its
  // component is missing, so callers assert on the result.
  UIManager* Open() {
    StartMenu();
    Application::Step(0.02f);
    Node* n = Node::Find("UIManager");
    return n ? n->GetComponent<UIManager>() : nullptr;
  }
};

TEST_F(ServicesMenu, AdsOffByPreferenceOrOptionKeepsEveryAdvertisementAway) {
  struct Case {
    const char* what;
    bool preference, option, off;
  } cases[] = {{"neither", false, false, false},
               {"the preference", true, false, true},
               {"the option", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's menu ends before the call list is cleared, so calls made while it shuts
    // down are not counted for this case.
    Application::Shutdown();
    ads->calls.clear();
    Prefs::SetInt("AdsOff", c.preference ? 1 : 0);
    service_settings::SetAdsOffForRun(c.option);
    UIManager* ui = Open();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AdsManager::Instance()->AdsOff, c.off);
    EXPECT_EQ(ads->Count("Initialize " + std::string(service_settings::kAdGameId) + " test"), c.off ? 0 : 1);
    ui->EnterButton();
    // 100 steps of 0.02 s give the advertisement two seconds of game time to appear, and a second
    // showing within them would fail the count of one.
    for (int i = 0; i < 100; ++i) Application::Step(0.02f);
    EXPECT_EQ(ads->Count("Show " + std::string(service_settings::kInterstitialPlacementId)), c.off ? 0 : 1);
    EXPECT_EQ(ads->Count("HideBanner"), c.off ? 0 : 1) << "the menu hides the banner at its first frame";
  }
}

TEST_F(ServicesMenu, GameOpenAtTheStartAndGamePlayAtGo) {
  UIManager* ui = Open();
  ASSERT_NE(ui, nullptr);
  ui->Go();
  Application::Step(0.02f);
  std::vector<std::string> events;
  // Searching backwards from position 0 can match only at the start, so this keeps the calls that
  // begin with recordEvent.
  for (const auto& call : bridge->calls)
    if (call.rfind("recordEvent", 0) == 0) events.push_back(call);
  // Comparing whole lists makes an extra, missing or reordered event fail.
  EXPECT_EQ(events, (std::vector<std::string>{"recordEvent Game_Open storename " +
                                                  std::string(service_settings::kStoreName),
                                              "recordEvent GamePlay Mode Normal"}));
}
}  // namespace
