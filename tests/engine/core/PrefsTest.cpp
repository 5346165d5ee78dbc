// The preference store: round trip, missing keys, atomic replace, damaged files.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PrefsTest : public EngineTest {};

TEST_F(PrefsTest, RoundTripAcrossReopenAndMissingKeyReadsZero) {
  EXPECT_EQ(Prefs::GetInt("WinCount"), 0);
  EXPECT_FALSE(Prefs::HasKey("WinCount"));
  Prefs::SetInt("WinCount", 3);
  Prefs::SetInt("LossCount", -7);
  Prefs::SetInt("TotalGoal", 2147483647);
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("WinCount"), 3);
  EXPECT_EQ(Prefs::GetInt("LossCount"), -7);
  EXPECT_EQ(Prefs::GetInt("TotalGoal"), 2147483647);
  EXPECT_EQ(Prefs::GetInt("Lang"), 0);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PrefsTest, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
  Prefs::SetInt("A", 1);
  const auto inode = fs::status(Prefs::FilePath()).permissions();
  (void)inode;
  Prefs::SetInt("B", 2);
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    EXPECT_EQ(e.path().filename(), "prefs.txt") << "stray file " << e.path();
  const std::string text = ReadAll(Prefs::FilePath());
  EXPECT_NE(text.find("A\t1\t"), std::string::npos);
  EXPECT_NE(text.find("B\t2\t"), std::string::npos);
}

TEST_F(PrefsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Prefs::SetInt("A", 1);
  const std::string before = ReadAll(Prefs::FilePath());
  {
    FileSizeLimit full(8);  // the disk fills up
    Prefs::SetInt("A", 2);
    EXPECT_FALSE(Prefs::Save());
  }
  EXPECT_EQ(ReadAll(Prefs::FilePath()), before);
  EXPECT_FALSE(Log::Captured().empty());
  EXPECT_FALSE(Prefs::Stored());
}

struct Damage {
  const char* what;
  int keep;  // bytes of a good file kept (negative: garble instead)
  bool expectA, expectB;
};

class DamagedPrefsTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefsTest, KeepsReadableKeysAndMovesTheBadFileAside) {
  const Damage d = GetParam();
  Prefs::SetInt("Alpha", 11);
  Prefs::SetInt("Beta", 22);
  std::string good = ReadAll(Prefs::FilePath());
  std::string bad;
  if (d.keep >= 0) {
    bad = good.substr(0, static_cast<size_t>(d.keep));
  } else {
    bad = good;
    bad[bad.find("22")] = '9';  // a flipped digit breaks that line's checksum only
  }
  Prefs::Close();
  { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary | std::ios::trunc) << bad; }
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("Alpha"), d.expectA ? 11 : 0) << d.what;
  EXPECT_EQ(Prefs::GetInt("Beta"), d.expectB ? 22 : 0) << d.what;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    if (e.path().filename().string().find("prefs.txt.bad-") == 0) ++aside;
  EXPECT_EQ(aside, 1) << d.what;
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].find("damaged"), std::string::npos);
  // What survived was written back and reads cleanly next time.
  Log::ClearCapture();
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Prefs::GetInt("Alpha"), d.expectA ? 11 : 0);
}

// The good file is "elevens-prefs 1\nAlpha\t11\t<crc>\nBeta\t22\t<crc>\n" (16 + 18 + 17 bytes).
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefsTest,
                         ::testing::Values(Damage{"cut inside the last line", 45, true, false},
                                           Damage{"cut inside the header", 5, false, false},
                                           Damage{"garbled value", -1, true, false}));

TEST_F(PrefsTest, BinaryGarbageNeverCrashes) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xff));
  { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary) << junk; }
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("WinCount"), 0);
  Prefs::SetInt("WinCount", 1);
  EXPECT_EQ(Prefs::GetInt("WinCount"), 1);
}

TEST(PrefsFolderTest, EnvironmentVariableChoosesTheFolder) {
  ::setenv("ELEVENS_CONFIG_DIR", "/tmp/elevens-env-check", 1);
  EXPECT_EQ(Prefs::DefaultFolder(), "/tmp/elevens-env-check");
  ::unsetenv("ELEVENS_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(Prefs::DefaultFolder(), "/tmp/xdg/elevens");
  ::unsetenv("XDG_CONFIG_HOME");
}
}  // namespace
