// The window's place across runs: what is stored, what comes back, what is refused.
#include "engine/render/WindowMemory.h"

#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace {
// Stores a window's place and size through Prefs and restores them into a WindowSettings. Restore
// overwrites only what is stored and plausible, so the settings passed in act as the defaults.
class WindowMemoryTest : public EngineTest {};

TEST_F(WindowMemoryTest, APlaceComesBackInTheNextRun) {
  ASSERT_TRUE(window_memory::Remember({50, 40, 1000, 600, true}));
  // Closing and reopening the same folder stands for a new run, so the values have to come from
  // disk.
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  WindowSettings s;
  window_memory::Restore(s, false);
  EXPECT_EQ(s.x, 50);
  EXPECT_EQ(s.y, 40);
  EXPECT_EQ(s.width, 1000);
  EXPECT_EQ(s.height, 600);
  EXPECT_TRUE(s.fullscreen);
  // A size given on the command line wins over the remembered one; the place still comes back.
  WindowSettings given;
  given.width = 640;
  given.height = 480;
  window_memory::Restore(given, true);
  EXPECT_EQ(given.width, 640);
  EXPECT_EQ(given.height, 480);
  EXPECT_EQ(given.x, 50);
}

TEST_F(WindowMemoryTest, NothingStoredOrNonsenseStoredKeepsTheDefaults) {
  const WindowSettings defaults;
  // Position and size are each taken as a pair, so one half alone is ignored. The lowest 32-bit
  // value is written as a subtraction because 2147483648 does not fit an int literal.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> stored;
  } cases[] = {
      {"first run", {}},
      {"tiny", {{"WindowWidth", 3}, {"WindowHeight", 2}}},
      {"huge", {{"WindowWidth", 2000000000}, {"WindowHeight", 700}}},
      {"negative", {{"WindowWidth", -800}, {"WindowHeight", -600}}},
      {"width alone", {{"WindowWidth", 900}}},
      {"far away", {{"WindowX", 2147483647}, {"WindowY", -2147483647 - 1}}},
      {"x alone", {{"WindowX", 30}}},
      {"full screen not 1", {{"FullScreen", 7}}},
  };
  // Each case gets its own folder, so nothing stored by an earlier one can leak in. Prefs is
  // closed before that folder's TempDir goes out of scope.
  for (const auto& c : cases) {
    Prefs::Close();
    TempDir dir;
    Prefs::Open(dir.Path());
    if (!c.stored.empty()) {
      ASSERT_TRUE(Prefs::SetInts(c.stored));
    }
    WindowSettings s;
    window_memory::Restore(s, false);
    EXPECT_EQ(s.width, defaults.width) << c.what;
    EXPECT_EQ(s.height, defaults.height) << c.what;
    EXPECT_EQ(s.x, WindowSettings::kCentered) << c.what;
    EXPECT_EQ(s.y, WindowSettings::kCentered) << c.what;
    EXPECT_FALSE(s.fullscreen) << c.what;
    Prefs::Close();
  }
  // The loop left Prefs closed; this puts it back on the fixture's own folder.
  Prefs::Open(prefsDir_.Path());
}

TEST_F(WindowMemoryTest, AWindowOnlySeenFullScreenKeepsNoPlace) {
  // A centred position means no real place is known, so no position keys are written, while size
  // and full-screen flag still are.
  ASSERT_TRUE(window_memory::Remember({WindowSettings::kCentered, WindowSettings::kCentered, 1280, 720, true}));
  EXPECT_FALSE(Prefs::HasKey("WindowX"));
  EXPECT_FALSE(Prefs::HasKey("WindowY"));
  EXPECT_EQ(Prefs::GetInt("WindowWidth"), 1280);
  EXPECT_EQ(Prefs::GetInt("FullScreen"), 1);
}
}  // namespace
