// Sign-in, the leaderboard and the achievements through the manager on a fake client, and
// the analytics events it forwards.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "tests/game/services/ServicesFixture.h"

namespace {
using MultiplayerManagerTest = ServicesFixture;
using Calls = std::vector<std::string>;

// Drives the manager through a fake games client and a fake bridge that record each call as a line
// of text, so the tests compare lists of calls and their order. The saved counters decide what is
// reported, and the saved Login value decides whether a new start signs in by itself. Sign-in is
// answered at once or held back until Deliver, which lets a test look at the state in between. The
// five strings are the achievement reports in the order the manager sends them.
const std::string kA1 = "ReportProgress ach5d81e5a179ecc 100.0", kA2 = "ReportProgress ach5d81e5eb8fd69 100.0",
                  kA3 = "ReportProgress ach5d81e60bf289d 100.0", kA4 = "ReportProgress ach5d81e627b6917 100.0",
                  kA5 = "ReportProgress ach5d81e6409eff7 100.0";

// The manager reads these saved values when it reports, so a test can change them at any time
// before that.
void Counters(int totalGoal, int lossCount, int winCount) {
  Prefs::SetInt("TotalGoal", totalGoal);
  Prefs::SetInt("LossCount", lossCount);
  Prefs::SetInt("WinCount", winCount);
}

TEST_F(MultiplayerManagerTest, GameOpenIsRecordedOncePerRun) {
  // Has to come before Build, since the event is recorded at creation and not on the first frame.
  bridge->android = true;
  Build();
  EXPECT_EQ(bridge->calls.back(), "recordEvent Game_Open storename shop") << "recorded at creation";
  Frames(1);
  MultiplayerManager* first = multiplayer;
  Build();  // back at the menu: the duplicate goes and records nothing
  Frames(1);
  ASSERT_EQ(multiplayer, first);
  EXPECT_EQ(Node::FindAll("MultiplayerManager").size(), 1u);
  EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "recordEvent Game_Open storename shop"), 1);
  multiplayer->RecordEvent("GamePlay", "Mode", "Normal");
  EXPECT_EQ(bridge->calls.back(), "recordEvent GamePlay Mode Normal");
}

TEST_F(MultiplayerManagerTest, AFreshInstallSignsInOnlyFromTheButtons) {
  Build();
  Frames(2);
  EXPECT_TRUE(games->calls.empty()) << "never signed in: no silent sign-in";
  EXPECT_FALSE(MultiplayerManager::isSignIn);
  // The answer is held until Deliver, so the checks before it see a sign-in still under way.
  games->mode = FakeGameServices::SignIn::Late;
  Counters(2, 0, 4);
  multiplayer->LeaderBoardUIOpen();
  // The screen is asked for at once, without waiting for the sign-in.
  EXPECT_EQ(games->calls, (Calls{"Initialize", "SetDebugLog on", "Activate", "Authenticate", "ShowLeaderboardUI"}));
  EXPECT_EQ(Prefs::GetInt("Login"), 0);
  games->Deliver(true);
  EXPECT_TRUE(MultiplayerManager::isSignIn);
  EXPECT_EQ(Prefs::GetInt("Login"), 1);
  // Two goals earn the first achievement but not the second, which needs five; four wins are short
  // of the ten for the fourth.
  EXPECT_EQ(games->Calls("Report"), (Calls{"ReportScore most_wins 4", kA1}));
  // Signed in: the achievement button opens its screen with no sign-in.
  games->calls.clear();
  multiplayer->AchievementUIOpen();
  EXPECT_EQ(games->calls, (Calls{"ShowAchievementsUI"}));
}

TEST_F(MultiplayerManagerTest, TheClientIsBuiltOnceAndTheSignInUsesItsState) {
  Build();
  Frames(1);
  games->mode = FakeGameServices::SignIn::Fail;
  multiplayer->AchievementUIOpen();
  EXPECT_FALSE(MultiplayerManager::isSignIn);
  EXPECT_EQ(Prefs::GetInt("Login"), 0) << "a failed sign-in writes nothing";
  games->mode = FakeGameServices::SignIn::Succeed;
  multiplayer->AchievementUIOpen();
  EXPECT_TRUE(MultiplayerManager::isSignIn);
  EXPECT_EQ(games->Calls("Initialize").size(), 1u);
  EXPECT_EQ(games->Calls("Authenticate").size(), 2u);
  // The result comes from the client's own state, not from the callback's flag.
  games->mode = FakeGameServices::SignIn::Late;
  // Called directly, because the buttons skip the sign-in once signed in.
  multiplayer->AuthenticateMultiplayerServices();
  // The first value is the callback's flag and the second the client's own state. Here they
  // disagree, and the state wins.
  games->Deliver(true, false);
  EXPECT_FALSE(MultiplayerManager::isSignIn);
  multiplayer->AuthenticateMultiplayerServices();
  games->Deliver(false, true);
  EXPECT_TRUE(MultiplayerManager::isSignIn);
  EXPECT_EQ(games->Calls("Initialize").size(), 1u) << "not rebuilt at any sign-in";
}

TEST_F(MultiplayerManagerTest, AlreadySignedInAtFirstFrameReportsWithoutAskingAgain) {
  Prefs::SetInt("Login", 1);
  Counters(1, 0, 3);
  Build();
  // Set between creation and the first frame. With Login at 1 and this still false, the first
  // frame would start a silent sign-in.
  MultiplayerManager::isSignIn = true;
  Frames(1);
  EXPECT_EQ(games->calls, (Calls{"ReportScore most_wins 3", kA1}));
}

TEST_F(MultiplayerManagerTest, SilentSignInAtTheNextStart) {
  struct Case {
    const char* what;
    FakeGameServices::SignIn mode;
    bool signedIn;
    Calls reports;
  } cases[] = {
      {"succeeds", FakeGameServices::SignIn::Succeed, true, {"ReportScore most_wins 9", kA1, kA2, kA3}},
      {"fails", FakeGameServices::SignIn::Fail, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the old manager would live on, Build would only make a duplicate, and no new
    // first frame would come.
    Application::Shutdown();  // a new start of the application
    games->calls.clear();
    Prefs::SetInt("Login", 1);
    Counters(5, 10, 9);
    games->mode = c.mode;
    Build();
    EXPECT_TRUE(games->calls.empty());
    Frames(1);
    // One attempt, also when it fails: the first frame does not retry.
    EXPECT_EQ(games->Calls("Authenticate").size(), 1u);
    EXPECT_EQ(MultiplayerManager::isSignIn, c.signedIn);
    EXPECT_EQ(games->Calls("Report"), c.reports);
    // A failed silent sign-in leaves the value alone, just as a failed one from the buttons does
    // not set it.
    EXPECT_EQ(Prefs::GetInt("Login"), 1) << "kept, so the next start tries again";
  }
}

TEST_F(MultiplayerManagerTest, AchievementsByTheCounters) {
  Build();
  Frames(1);
  // Signing in reports by itself, which is why the calls are cleared again in each case below.
  multiplayer->checkbuttononSign(true);
  // The rows sit on both sides of each limit: 1 and 5 goals, 10 losses, 10 and 50 wins. A counter
  // past its limit still reports, and the same achievement is sent again at each update.
  struct Case {
    int totalGoal, lossCount, winCount;
    Calls reported;
  } cases[] = {
      {0, 0, 0, {}},
      {1, 9, 9, {kA1}},
      {4, 0, 0, {kA1}},
      {5, 10, 9, {kA1, kA2, kA3}},
      {5, 10, 50, {kA1, kA2, kA3, kA4, kA5}},
      {0, 0, 10, {kA4}},
      {0, 0, 49, {kA4}},
      {0, 11, 0, {kA3}},
      {-3, -1, -7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalGoal) + " " + std::to_string(c.lossCount) + " " + std::to_string(c.winCount));
    Counters(c.totalGoal, c.lossCount, c.winCount);
    games->calls.clear();
    multiplayer->AchievementUpdate();
    EXPECT_EQ(games->calls, c.reported);
  }
}

TEST_F(MultiplayerManagerTest, ReportsAreSkippedWhileSignedOutAndNotQueued) {
  Build();
  Frames(1);
  Counters(3, 1, 2);
  multiplayer->LeaderboardUpdate();
  multiplayer->AchievementUpdate();
  EXPECT_TRUE(games->calls.empty());
  // The next sign-in reports the counters as they are then.
  Counters(6, 1, 2147483647);
  multiplayer->checkbuttononSign(true);
  // Only the new counters appear, with no trace of the 3, 1, 2 from before. One loss is too few
  // for the third achievement, and the largest int reaches the leaderboard unchanged.
  EXPECT_EQ(games->calls, (Calls{"ReportScore most_wins 2147483647", kA1, kA2, kA4, kA5}));
  multiplayer->checkbuttononSign(false);
  EXPECT_FALSE(MultiplayerManager::isSignIn);
  // Signing out keeps the saved value, so the next start would try a silent sign-in.
  EXPECT_EQ(Prefs::GetInt("Login"), 1);
  games->calls.clear();
  multiplayer->LeaderboardUpdate();
  EXPECT_TRUE(games->calls.empty());
}

TEST_F(MultiplayerManagerTest, ALateSignInAfterTheManagerWentIsDropped) {
  Build();
  Frames(1);
  games->mode = FakeGameServices::SignIn::Late;
  multiplayer->LeaderBoardUIOpen();
  ASSERT_TRUE(games->Pending());
  Node::Destroy(multiplayer->GetNode());
  Frames(1);
  // The answer arrives when its manager no longer exists, so it must neither set the shared flag
  // nor send a report.
  games->Deliver(true);
  EXPECT_FALSE(MultiplayerManager::isSignIn);
  EXPECT_TRUE(games->Calls("Report").empty());
}
}  // namespace
