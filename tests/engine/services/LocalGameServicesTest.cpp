// The desktop game-services client: sign-in of the local profile, the leaderboard of this
// machine's profiles, achievements with their unlock times, and the file they live in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/LocalGameServices.h"
#include "tests/support/TestSupport.h"

namespace {
// Exercises the local game-services client on a temporary folder and checks both its answers and
// the file it leaves there. Signed sets the clock, initialises and authenticates in that order,
// since reports are refused before sign-in. Scores and achievements go through the client into
// services.txt, and a second client on the same folder must read them back. Read fetches a whole
// file as text, so that a saved copy can be compared with its source.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both lambdas hold this, so an object must stay where it was built and must not be copied or
// moved.
struct Signed {
  explicit Signed(const std::string& folder, int64_t now = 1000) : client(folder) {
    // Reads the member at each call, so a test can move time on by changing clock.
    client.SetClock([this] { return clock; });
    clock = now;
    client.Initialize({});
    // The answer comes before Authenticate returns; the tests use the signed-in client straight
    // after construction.
    client.Authenticate([this](bool ok) { answered = ok; });
  }
  LocalGameServices client;
  int64_t clock = 0;
  bool answered = false;
};

TEST(LocalGameServicesTest, SignsInTheLocalProfileAndKeepsTheBestScore) {
  TempDir dir;
  Signed s(dir.Path());
  EXPECT_TRUE(s.answered);
  EXPECT_TRUE(s.client.IsAuthenticated());
  EXPECT_EQ(s.client.ProfileName(), LocalGameServices::AccountName());

  std::vector<bool> done;
  auto record = [&done](bool ok) { done.push_back(ok); };
  s.client.ReportScore(3, "wins", record);
  s.client.ReportScore(7, "wins", record);
  // Accepted with true although it changes nothing: the callback tells whether the report was
  // valid, not whether it was a new best.
  s.client.ReportScore(5, "wins", record);  // lower: the best stays
  s.client.ReportScore(1, "", record);      // no board: refused
  EXPECT_EQ(done, (std::vector<bool>{true, true, true, false}));
  ASSERT_EQ(s.client.Leaderboard("wins").size(), 1u);
  EXPECT_EQ(s.client.Leaderboard("wins")[0].score, 7);

  // A second profile on this machine, and the order of the board.
  ASSERT_TRUE(s.client.SetProfileName("Asha"));
  // 2 is below the 7 that came along with the rename. Had the records stayed behind, the board
  // would have two rows or show 2.
  s.client.ReportScore(2, "wins", record);
  const auto board = s.client.Leaderboard("wins");
  ASSERT_EQ(board.size(), 1u) << "a rename takes the old profile's records with it";
  EXPECT_EQ(board[0].profile, "Asha");
  EXPECT_EQ(board[0].score, 7);
}

TEST(LocalGameServicesTest, ReportsWhileSignedOutAreRefused) {
  TempDir dir;
  LocalGameServices c(dir.Path());
  c.Initialize({});
  // Both start as true, so a callback that is never called fails the test as well.
  bool score = true, progress = true;
  c.ReportScore(4, "wins", [&](bool ok) { score = ok; });
  c.ReportProgress("ach", 100.0, [&](bool ok) { progress = ok; });
  EXPECT_FALSE(score);
  EXPECT_FALSE(progress);
  EXPECT_TRUE(c.Leaderboard("wins").empty());
  EXPECT_TRUE(c.Achievements().empty());
  EXPECT_FALSE(std::filesystem::exists(c.FilePath())) << "nothing to store";
}

TEST(LocalGameServicesTest, AchievementsUnlockOnceAndLastAcrossRuns) {
  TempDir dir;
  {
    // The inner scope ends the first client before the folder is looked at and opened again, so
    // what follows rests on the file alone.
    Signed s(dir.Path(), 1700000000);
    s.client.ReportProgress("first", 40.0, nullptr);
    s.client.ReportProgress("second", 100.0, nullptr);
    // With a later clock a second unlock would be stamped 1700000500, so the check for 1700000000
    // proves that the first time was kept.
    s.clock += 500;
    s.client.ReportProgress("second", 100.0, nullptr);  // again: the first unlock time stays
    s.client.ReportProgress("first", 20.0, nullptr);    // progress never goes back
    // NaN compares false with every number and can slip through a simple range check. It must
    // leave no entry, hence the size of 2 below.
    s.client.ReportProgress("nan", std::nan(""), nullptr);
    const auto a = s.client.Achievements();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a.at("first").percent, 40.0);
    // 0 stands for not yet unlocked.
    EXPECT_EQ(a.at("first").unlockedAt, 0);
    EXPECT_DOUBLE_EQ(a.at("second").percent, 100.0);
    EXPECT_EQ(a.at("second").unlockedAt, 1700000000);
    s.client.ReportScore(12, "wins", nullptr);
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string(), "services.txt") << "only the file itself: temporaries were renamed";
  // A later run reads it all back.
  Signed again(dir.Path());
  // This client's clock stands at 1000, so the unlock time below can only have come from the file.
  const auto a = again.client.Achievements();
  ASSERT_EQ(a.count("second"), 1u);
  EXPECT_EQ(a.at("second").unlockedAt, 1700000000);
  EXPECT_DOUBLE_EQ(a.at("first").percent, 40.0);
  EXPECT_EQ(again.client.Leaderboard("wins").at(0).score, 12);
}

TEST(LocalGameServicesTest, ADamagedFileKeepsWhatCanBeReadAndACopy) {
  TempDir dir;
  {
    std::ofstream out(dir.File("services.txt"));
    // Fields are separated by tabs. The valid score of 9 comes before an unreadable one for the
    // same board, so 9 must survive it; the last achievement lacks its final field and is dropped
    // alone.
    out << "elevens-services 1\n"
        << "current\tMira\n"
        << "score\tMira\twins\t9\n"
        << "score\tMira\twins\tnine\n"
        << "garbage line\n"
        << "achievement\tMira\tach\t100\t55\n"
        << "achievement\tMira\tbroken\t100\n";
  }
  // Taken before the client opens the folder, as the client may write services.txt anew; the copy
  // must hold the original bytes.
  const std::string before = Read(dir.File("services.txt"));
  Signed s(dir.Path());
  EXPECT_EQ(s.client.ProfileName(), "Mira");
  EXPECT_EQ(s.client.Leaderboard("wins").at(0).score, 9);
  EXPECT_EQ(s.client.Achievements().at("ach").unlockedAt, 55);
  EXPECT_EQ(s.client.Achievements().count("broken"), 0u);
  EXPECT_EQ(Read(dir.File("services.txt.damaged")), before);
}

TEST(LocalGameServicesTest, ProfileNamesAreCleaned) {
  TempDir dir;
  Signed s(dir.Path());
  // Outer blanks are trimmed and control characters removed, not replaced, so "Tab\tbed" becomes
  // "Tabbed". In the last case 31 + 2 = 33 bytes exceed 32, and the whole last character goes,
  // leaving 31. For a refused name stored is not used: the old name must remain.
  struct Case {
    std::string in;
    bool accepted;
    std::string stored;
  } cases[] = {
      {"Ravi", true, "Ravi"},
      {"  Tab\tbed\n ", true, "Tabbed"},
      {"\x01\x02", false, ""},
      {"", false, ""},
      // Cut at 32 bytes without splitting a character: "é" is two bytes.
      {std::string(31, 'a') + "\xC3\xA9", true, std::string(31, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string before = s.client.ProfileName();
    EXPECT_EQ(s.client.SetProfileName(c.in), c.accepted);
    EXPECT_EQ(s.client.ProfileName(), c.accepted ? c.stored : before);
  }
}

TEST(LocalGameServicesTest, TheScreensGoToTheGame) {
  TempDir dir;
  LocalGameServices c(dir.Path());
  std::vector<LocalGameServices::Screen> shown;
  c.ShowLeaderboardUI();  // no handler yet: nothing happens
  c.SetScreenHandler([&](LocalGameServices::Screen sc) { shown.push_back(sc); });
  c.ShowLeaderboardUI();
  c.ShowAchievementsUI();
  EXPECT_EQ(shown, (std::vector<LocalGameServices::Screen>{LocalGameServices::Screen::Leaderboard,
                                                           LocalGameServices::Screen::Achievements}));
}

TEST(LocalGameServicesTest, TheDataFolderFollowsTheEnvironment) {
  const char* saved[] = {std::getenv("ELEVENS_DATA_DIR"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
  // Copies, because setenv may invalidate the pointers from getenv. After this, saved serves only
  // to tell whether a variable was set.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  ::unsetenv("ELEVENS_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/data/x/elevens");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/home/p/.local/share/elevens");
  ::setenv("ELEVENS_DATA_DIR", "/tmp/own", 1);
  // The program's own variable wins over the other two and is used as it is, with no subfolder
  // added.
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/tmp/own");
  const char* names[] = {"ELEVENS_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  // Puts the environment back for later tests, keeping unset apart from empty. The checks above
  // are EXPECT and not ASSERT, since an early return would skip this loop.
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      ::setenv(names[i], keep[i].c_str(), 1);
    else
      ::unsetenv(names[i]);
  }
}
}  // namespace
