// The desktop game-services client: sign-in of the local profile, the leaderboard of this
// machine's profiles, achievements with their unlock times, and the file they live in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/services/LocalGameServices.h"
#include "tests/support/TestSupport.h"

namespace {
// A file that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A signed-in client with a clock that the test controls. The callbacks hold `this`, so an object
// of this type must stay where it was built and not be copied or moved.
struct Signed {
  explicit Signed(const std::string& folder, int64_t now = 1000) : client(folder) {
    // The clock is read through the member at each call, so a test can move time on by changing
    // `clock`. It is set before Initialize, so that no step runs on the real time.
    client.SetClock([this] { return clock; });
    clock = now;
    client.Initialize({});
    client.Authenticate([this](bool ok) { answered = ok; });
  }
  LocalGameServices client;
  // Both defaults are applied before the constructor's body runs, so they do not overwrite the
  // values set there.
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
  s.client.ReportScore(5, "wins", record);  // lower: the best stays
  s.client.ReportScore(1, "", record);      // no board: refused
  // Four reports give four answers, in order. The lower score 5 is accepted as a report although
  // it changes nothing; only the empty board name is refused.
  EXPECT_EQ(done, (std::vector<bool>{true, true, true, false}));
  ASSERT_EQ(s.client.Leaderboard("wins").size(), 1u);
  EXPECT_EQ(s.client.Leaderboard("wins")[0].score, 7);

  // A second profile on this machine, and the order of the board.
  ASSERT_TRUE(s.client.SetProfileName("Asha"));
  // The 2 is below the 7 that moved over with the rename, so the board must go on showing 7.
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
  // Both start as true, so a callback that is never called fails the test just like a wrong
  // answer.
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
    // The block ends this client before the file is looked at, so the second client below has only
    // the disk to go by.
    Signed s(dir.Path(), 1700000000);
    s.client.ReportProgress("first", 40.0, nullptr);
    s.client.ReportProgress("second", 100.0, nullptr);
    // Moves the clock to 1700000500, so a second unlock that wrongly replaced the first time would
    // show.
    s.clock += 500;
    s.client.ReportProgress("second", 100.0, nullptr);  // again: the first unlock time stays
    s.client.ReportProgress("first", 20.0, nullptr);    // progress never goes back
    // Not a number is no progress: the report must leave no entry, which the size of 2 below
    // confirms.
    s.client.ReportProgress("nan", std::nan(""), nullptr);
    const auto a = s.client.Achievements();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a.at("first").percent, 40.0);
    // An unlock time of 0 stands for an achievement that is not complete yet.
    EXPECT_EQ(a.at("first").unlockedAt, 0);
    EXPECT_DOUBLE_EQ(a.at("second").percent, 100.0);
    EXPECT_EQ(a.at("second").unlockedAt, 1700000000);
    s.client.ReportScore(12, "wins", nullptr);
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string(), "services.txt") << "only the file itself: temporaries were renamed";
  // A later run reads it all back.
  Signed again(dir.Path());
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
    // A version 1 file, whose lines have no checksum. Three lines are bad in different ways: a
    // score that is not a number, an unknown kind of line, and an achievement without its unlock
    // time.
    out << "elevens-services 1\n"
        << "current\tMira\n"
        << "score\tMira\twins\t9\n"
        << "score\tMira\twins\tnine\n"
        << "garbage line\n"
        << "achievement\tMira\tach\t100\t55\n"
        << "achievement\tMira\tbroken\t100\n";
  }
  // Read before the client opens the folder, because the repair replaces the file and the copy has
  // to match the bytes from before it.
  const std::string before = Read(dir.File("services.txt"));
  Signed s(dir.Path());
  EXPECT_EQ(s.client.ProfileName(), "Mira");
  EXPECT_EQ(s.client.Leaderboard("wins").at(0).score, 9);
  EXPECT_EQ(s.client.Achievements().at("ach").unlockedAt, 55);
  EXPECT_EQ(s.client.Achievements().count("broken"), 0u);
  std::vector<std::string> copies;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("services.txt.damaged-", 0) == 0) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Read(copies[0]), before);
}

namespace {
std::vector<std::string> DamagedCopies(const TempDir& dir) {
  std::vector<std::string> copies;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("services.txt.damaged-", 0) == 0) copies.push_back(e.path());
  return copies;
}
// The stream is closed on return, so the bytes are in the file before a client opens it.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
// Two profiles' records as today's game writes them (from an older game's file).
std::string TwoProfiles(TempDir& dir) {
  // Starts from a version 1 file and lets the client load it and save once, which gives the text
  // in the present format. The new score on "goals" is there to cause that save.
  Write(dir.File("services.txt"),
        "elevens-services 1\ncurrent\tRavi\nscore\tMira\twins\t12\nscore\tRavi\twins\t3\n"
        "achievement\tMira\tach\t100\t500\n");
  Signed s(dir.Path(), 500);
  s.client.ReportScore(5, "goals", nullptr);
  return Read(dir.File("services.txt"));
}
}  // namespace

// Every line that can still be read survives the damage and the next save: a bad first
// line, a byte-order mark, a lost header, a damaged line in the middle.
TEST(LocalGameServicesTest, DamageNeverCostsAnotherProfileItsRecords) {
  TempDir probe;
  const std::string good = TwoProfiles(probe);
  // A prefix check: searching backwards from position 0 can match only at the very start.
  ASSERT_EQ(good.rfind("elevens-services 2\n", 0), 0u) << good;
  const size_t firstLine = good.find('\n') + 1;
  const std::string v1 =
      "elevens-services 1\ncurrent\tRavi\nscore\tMira\twins\t12\nscore\tRavi\twins\t3\n"
      "achievement\tMira\tach\t100\t500\n";
  std::string flippedHeader = good;
  // Flipping this bit turns the "v" into "V", so the line still looks like text but is no valid
  // header.
  flippedHeader[3] ^= 0x20;
  std::string flippedLine = good;
  // Offset 8 is the "v" of "Ravi" (six bytes for "score" and the tab, then "Ra"). It becomes
  // "Rawi", and the checksum must keep that from being taken for another profile.
  flippedLine[good.find("score\tRavi\twins") + 8] ^= 0x01;  // Ravi's score line only
  struct Case {
    const char* what;
    std::string bytes;
    // How many lines the log must report as dropped; 0 means that no count is checked.
    int unreadable;
    bool raviKept;
  } cases[] = {
      {"a flipped byte in the header", flippedHeader, 1, true},
      {"a byte-order mark", "\xEF\xBB\xBF" + good, 0, true},
      {"the header deleted", good.substr(firstLine), 0, true},
      {"an old file's header damaged", "elevens-servicez 1" + v1.substr(v1.find('\n')), 1, true},
      {"a damaged line among good ones", flippedLine, 1, false},
      {"a duplicated lower score", good + "score\tMira\twins\t2\n", 0, true},
  };
  // Each file is loaded, saved and loaded again, so a record passes only if it survives both the
  // reading of the damage and the writing of the repair.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Write(dir.File("services.txt"), c.bytes);
    Log::ClearCapture();
    {
      Signed s(dir.Path(), 900);
      s.client.ReportScore(1, "goals", nullptr);  // a save after the load
    }
    Signed again(dir.Path(), 900);
    const auto board = again.client.Leaderboard("wins");
    ASSERT_GE(board.size(), 1u);
    EXPECT_EQ(board[0].profile, "Mira");
    EXPECT_EQ(board[0].score, 12) << "a later duplicate line never lowers a best score";
    EXPECT_EQ(board.size(), c.raviKept ? 2u : 1u);
    // Achievements are given for the current profile, and the file's current one is Ravi, so the
    // client changes to Mira before hers are read.
    ASSERT_TRUE(again.client.SetProfileName("Mira"));
    EXPECT_EQ(again.client.Achievements().at("ach").unlockedAt, 500);
    if (c.unreadable > 0) {
      bool counted = false;
      // Looks for a text such as "1 of ", so the message has to carry the number of bad lines, not
      // just say that there was damage.
      for (const std::string& l : Log::Captured())
        counted = counted || l.find(std::to_string(c.unreadable) + " of ") != std::string::npos;
      EXPECT_TRUE(counted) << "the log counts the lines really dropped";
    }
  }
}

TEST(LocalGameServicesTest, EachDamagedCopyIsKeptUnderItsOwnNameAndOnlyTheNewestFew) {
  TempDir dir;
  // Seven damaged files in a row, each with its own number inside, so a copy can be recognised by
  // its content whatever its name.
  for (int i = 0; i < 7; ++i) {
    Write(dir.File("services.txt"), "elevens-services 2\ngarbage " + std::to_string(i) + "\n");
    Signed s(dir.Path());
  }
  const auto copies = DamagedCopies(dir);
  // Five of the seven copies may stay. Number 6 must be among them and number 0 must not.
  ASSERT_EQ(copies.size(), 5u);
  std::string all;
  for (const auto& c : copies) all += Read(c);
  EXPECT_NE(all.find("garbage 6"), std::string::npos) << "the newest copy stays";
  EXPECT_EQ(all.find("garbage 0"), std::string::npos) << "the oldest goes";
}

TEST(LocalGameServicesTest, TheFileIsPrivateAndLeftOverTemporariesGo) {
  TempDir dir;
  Write(dir.File("services.txt.tmp-AbC123"), "left by a kill");
  // Age decides: a fresh temporary may belong to another running copy of the game and stays, while
  // the one set back five minutes is a leftover and goes.
  Write(dir.File("services.txt.tmp-young1"), "being written by another copy");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  std::filesystem::last_write_time(dir.File("services.txt.tmp-AbC123"), old);
  Signed s(dir.Path());
  s.client.ReportScore(4, "wins", nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("services.txt").c_str(), &st), 0);
  // The mask leaves only the permission bits; 0600 lets the owner read and write and gives nobody
  // else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("services.txt.tmp-AbC123")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("services.txt.tmp-young1")));
}

TEST(LocalGameServicesTest, AFailedSaveIsSaidOnceOnStandardError) {
  TempDir dir;
  // A file where the file's folder should be: every write fails.
  Write(dir.File("blocker"), "x");
  // The folder's path is a plain file, so no file can be created below it, not even by root.
  Signed s(dir.File("blocker"));
  ::testing::internal::CaptureStderr();
  s.client.ReportScore(4, "wins", nullptr);
  s.client.ReportScore(5, "wins", nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("could not write"), std::string::npos) << err;
  // The first and the last match are at the same place only when the text occurs once.
  EXPECT_EQ(err.find("could not write"), err.rfind("could not write")) << "once, not at every save";
}

TEST(LocalGameServicesTest, APasswordInThePictureAddressIsNeverKept) {
  TempDir dir;
  // The password contains ?, # and /, characters that normally end the host part of an address.
  // Cutting at the first of them would miss the @ and leave the password in place.
  Write(dir.File("services.txt"), "elevens-services 1\ncurrent\tMira\npicture\thttp://me:se?c#r/et@pics.example/a.png\n");
  {
    Signed s(dir.Path());
    EXPECT_EQ(s.client.PictureUrl(), "http://pics.example/a.png");
    // The client is still open here, so the cleaned address must have been written during the load
    // and not at some later save.
    EXPECT_EQ(Read(dir.File("services.txt")).find("se?c"), std::string::npos) << "gone from the disk at once";
    s.client.SetPictureUrl("https://u:p@host.example/b.png");
    EXPECT_EQ(s.client.PictureUrl(), "https://host.example/b.png");
  }
  EXPECT_EQ(Read(dir.File("services.txt")).find("u:p"), std::string::npos);
}

TEST(LocalGameServicesTest, ProfileNamesAreCleaned) {
  TempDir dir;
  Signed s(dir.Path());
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
    // A refused name must leave the profile as the case before left it, so the name is noted
    // first.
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
  // Copies, because the calls below may invalidate the pointers. The pointers themselves are kept
  // only to tell an unset variable from an empty one when restoring.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  ::unsetenv("ELEVENS_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/data/x/elevens");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/p", 1);
  // With the relative XDG_DATA_HOME ignored, the folder comes from HOME with the usual
  // ".local/share" added.
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/home/p/.local/share/elevens");
  ::setenv("ELEVENS_DATA_DIR", "/tmp/own", 1);
  EXPECT_EQ(LocalGameServices::DefaultFolder(), "/tmp/own");
  const char* names[] = {"ELEVENS_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      ::setenv(names[i], keep[i].c_str(), 1);
    else
      ::unsetenv(names[i]);
  }
}
}  // namespace

namespace {
// Damage as disks and hands make it: bytes flipped, lines deleted or duplicated, the
// header damaged, the file cut short. After the load and the next save, every record
// whose line is still whole in the damaged file must be there, as good as it was.
TEST(LocalGameServicesDamage, ThreeHundredDamagedFilesLoseNoReadableRecord) {
  TempDir base;
  std::string v1 = "elevens-services 1\ncurrent\tP0\n";
  // Six profiles with four records each. For profile 2 that is a score of 24 on "wins", 5 on
  // "goals", "ach2" unlocked at 1002 and "part" at 40 percent with no unlock time.
  for (int p = 0; p < 6; ++p) {
    const std::string who = "P" + std::to_string(p);
    v1 += "score\t" + who + "\twins\t" + std::to_string(10 + p * 7) + "\n";
    v1 += "score\t" + who + "\tgoals\t" + std::to_string(3 + p) + "\n";
    v1 += "achievement\t" + who + "\tach" + std::to_string(p % 3) + "\t100\t" + std::to_string(1000 + p) + "\n";
    v1 += "achievement\t" + who + "\tpart\t" + std::to_string(20 * p % 100) + "\t0\n";
  }
  Write(base.File("services.txt"), v1);
  { Signed s(base.Path()); s.client.ReportScore(1, "fresh", nullptr); }  // today's file, with checksums
  const std::string good = Read(base.File("services.txt"));
  std::vector<std::string> lines;
  // Relies on the file ending in a newline: without one, the find would give npos and the position
  // would wrap back to 0.
  for (size_t pos = 0; pos < good.size();) {
    const size_t nl = good.find('\n', pos);
    lines.push_back(good.substr(pos, nl - pos));
    pos = nl + 1;
  }
  // A fixed seed, so every run damages the files in the same way and a failure can be repeated by
  // its number.
  uint32_t seed = 12345;
  // A linear congruential generator in unsigned arithmetic, where wrapping is well defined. The
  // lowest 8 bits are dropped because they repeat after short periods. The result is 0 to n - 1,
  // so n must not be 0.
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int records = 0, lost = 0;
  const char* kinds[] = {"flip", "delete", "duplicate", "header", "truncate"};
  for (int i = 0; i < 300; ++i) {
    std::string bad;
    const int kind = i % 5;
    if (kind == 0) {
      bad = good;
      // One to three bytes are hit. The XOR value runs from 1 to 255, never 0, so each hit really
      // changes its byte.
      for (uint32_t k = 0, n = 1 + rnd(3); k < n; ++k) bad[rnd(static_cast<uint32_t>(bad.size()))] ^= static_cast<char>(1 + rnd(255));
    } else if (kind == 1 || kind == 2) {
      // Counting from 1 leaves the header alone; the header has a kind of damage of its own.
      const size_t which = 1 + rnd(static_cast<uint32_t>(lines.size() - 1));
      for (size_t l = 0; l < lines.size(); ++l) {
        if (l == which && kind == 1) continue;
        bad += lines[l] + "\n";
        // Reached only when duplicating, since a deleted line has already been skipped. The extra
        // line is picked at random, so it may be an older place's record or even the header in the
        // middle of the file.
        if (l == which) bad += lines[rnd(static_cast<uint32_t>(lines.size()))] + "\n";
      }
    } else if (kind == 3) {
      const uint32_t how = rnd(3);
      // Three kinds of header damage: the line removed, a byte-order mark put in front, or one bit
      // flipped in the line, which is done just below.
      bad = how == 0 ? good.substr(good.find('\n') + 1) : how == 1 ? "\xEF\xBB\xBF" + good : good;
      if (how == 2) bad[rnd(static_cast<uint32_t>(good.find('\n')))] ^= 0x04;
    } else {
      // The length is at most one less than the full size, so at least the final newline is lost;
      // it can also be 0, an empty file.
      bad = good.substr(0, rnd(static_cast<uint32_t>(good.size())));
    }
    // The records still whole: a line of the good file that is a whole line of the damaged one.
    std::vector<std::string> whole;
    for (size_t pos = 0; pos < bad.size();) {
      const size_t nl = bad.find('\n', pos);
      // A last piece without its newline may have been cut short, so it is not counted as whole.
      if (nl == std::string::npos) break;
      whole.push_back(bad.substr(pos, nl - pos));
      pos = nl + 1;
    }
    TempDir dir;
    Write(dir.File("services.txt"), bad);
    { Signed s(dir.Path()); s.client.ReportScore(0, "other", nullptr); }  // load, repair, save
    Signed after(dir.Path());
    const std::string kept = Read(dir.File("services.txt"));
    for (size_t l = 1; l < lines.size(); ++l) {
      // Only scores and achievements are judged. The line naming the current profile is no record
      // and is left out.
      if (lines[l].rfind("score", 0) != 0 && lines[l].rfind("achievement", 0) != 0) continue;
      // A line that the damage touched may be lost, so only lines that are still whole count as
      // records to be kept.
      if (std::find(whole.begin(), whole.end(), lines[l]) == whole.end()) continue;
      ++records;
      // Kept as it was: the same line (scores only rise, unlock dates only come earlier).
      if (kept.find(lines[l] + "\n") == std::string::npos) {
        ++lost;
        ADD_FAILURE() << kinds[kind] << " #" << i << " lost " << lines[l];
      }
    }
  }
  std::printf("300 damaged services files: %d readable records, %d lost\n", records, lost);
  EXPECT_EQ(lost, 0);
  // A guard against an empty success: at least 20 whole records per file on average, out of the 24
  // written above and the "fresh" score.
  EXPECT_GT(records, 300 * 20) << "the damage left most records whole";
}
}  // namespace
