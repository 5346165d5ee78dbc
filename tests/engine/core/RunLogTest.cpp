// The log file of the last runs: one file a run, the oldest dropped, its folder made.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Checks the log files kept per run and the choice of their folder. Each StartRunLog call stands
// for a new run: the current file is elevens.log, and a higher number at the end means an older
// run. Results are read from the files, the returned path and the captured log lines.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(RunLog, EachRunHasItsFileAndOnlyTheLastFiveAreKept) {
  TempDir dir;
  const std::string folder = dir.File("state/elevens");
  // Seven runs with five kept: 7 to 3 remain and 1 and 2 are dropped.
  for (int run = 1; run <= 7; ++run) {
    ASSERT_EQ(Log::StartRunLog(folder, 5), folder + "/elevens.log");
    Log::Debug("run " + std::to_string(run));
  }
  Log::SetFile("");
  for (int n = 0; n < 5; ++n) {
    const std::string file = folder + "/elevens.log" + (n ? "." + std::to_string(n) : "");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("Run started "), std::string::npos) << file;
    // elevens.log (n = 0) holds run 7 and elevens.log.4 holds run 3.
    EXPECT_NE(text.find("run " + std::to_string(7 - n) + "\n"), std::string::npos) << file << ": " << text;
    EXPECT_EQ(text.find("run " + std::to_string(6 - n) + "\n"), std::string::npos) << file << " holds one run";
  }
  EXPECT_FALSE(fs::exists(folder + "/elevens.log.5"));
}

TEST(RunLog, AFolderThatCannotBeMadeMeansNoFileAndALogLine) {
  TempDir dir;
  // A regular file cannot contain a folder, so creation fails even for root.
  std::ofstream(dir.File("plain")) << "x";
  Log::ClearCapture();
  EXPECT_EQ(Log::StartRunLog(dir.File("plain/elevens")), "");
  ASSERT_FALSE(Log::Captured().empty());
  EXPECT_EQ(Log::Captured().back().rfind("No log file: cannot create the folder", 0), 0u) << Log::Captured().back();
}

TEST(RunLog, TheStateFolderFollowsXdgStateHomeElseHome) {
  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
  EXPECT_EQ(Log::DefaultStateFolder(), "/tmp/state-here/elevens");
  ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
  // A relative path does not count, so the home folder decides.
  EXPECT_EQ(Log::DefaultStateFolder(), Prefs::HomeFolder() + "/.local/state/elevens");
  if (saved)
    ::setenv("XDG_STATE_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
}
}  // namespace
