// Whole matches with the game services of the desktop: after one sign-in, each start signs
// in silently and every full time reports the stored counters, so the leaderboard and the
// achievements follow real play.
#include <memory>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/services/AdService.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "game/bot/HeadlessMatch.h"
#include "game/services/MultiplayerManager.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/TestSupport.h"

namespace {
using ServicesScenario = EngineTest;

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
    LocalGameServices reader(data.Path());
    reader.Initialize({});
    const auto unlocked = reader.Achievements();
    for (const auto& a : MultiplayerManager::kAchievements) {
      const bool holds = Prefs::GetInt(std::string(a.key)) >= a.threshold;
      const auto it = unlocked.find(std::string(a.id));
      const bool shown = it != unlocked.end() && it->second.percent >= 100.0 && it->second.unlockedAt > 0;
      EXPECT_EQ(shown, holds) << a.id << " with " << a.key << " = " << Prefs::GetInt(std::string(a.key));
    }
    const auto entries = reader.Leaderboard(board);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, Prefs::GetInt("WinCount"));
  }
  EXPECT_GT(Prefs::GetInt("TotalGoal") + Prefs::GetInt("LossCount") + Prefs::GetInt("WinCount"), 0)
      << "three matches left some counter above zero";
  services::SetGames(nullptr);
  services::SetAds(nullptr);
}
}  // namespace
