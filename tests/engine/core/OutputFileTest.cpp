// Files written on request: regular files replaced whole, devices written in place, and
// every failure reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/OutputFile.h"
#include "tests/support/TestSupport.h"

namespace {
// Exercises output_file::Write on a temporary folder and on device nodes. One test overwrites an
// existing file and /dev/null, the other walks a table of bad targets and looks for part of the
// reported reason. Both count the folder's entries, where a leftover temporary file would show.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(OutputFile, ReplacesARegularFileWholeAndWritesDevicesInPlace) {
  TempDir dir;
  const std::string file = dir.File("report.json");
  // The old text is longer than "new", so a write without truncation would leave its tail. The
  // unnamed stream closes at the end of the statement, before Write runs.
  std::ofstream(file) << "an older and much longer report";
  std::string error;
  ASSERT_TRUE(output_file::Write(file, "new", &error)) << error;
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file left beside it";
  ASSERT_TRUE(output_file::Write("/dev/null", "discarded", &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device, not a file renamed over it";
}

struct Failure {
  const char* name;
  std::string path;
  const char* reason;  // part of the message
};

TEST(OutputFile, FailuresSayWhy) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const Failure failures[] = {
      {"full disk", "/dev/full", "No space left on device"},
      {"missing folder", dir.File("missing/report.json"), "No such file or directory"},
      {"a folder where the file should be", dir.File("folder"), "cannot replace"},
      {"no file name", "", "not a file name"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    std::string error;
    // /dev/full opens normally and fails when written to, so the error has to be caught after the
    // open.
    EXPECT_FALSE(output_file::Write(f.path, std::string(1 << 16, 'x'), &error));
    EXPECT_NE(error.find(f.reason), std::string::npos) << error;
  }
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "only the folder: no temporary files left";
}
}  // namespace
