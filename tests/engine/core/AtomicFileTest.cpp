// Whole-file replacement: the new bytes or the old file, never a mix, and a reason on failure.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as an empty string, just as an empty file does, so a check
// for emptiness needs the file size instead.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts the direct entries of the folder, files and subfolders alike, without descending. The
// tests compare this number to notice a leftover temporary under any name.
int Entries(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// The temporary name must fit the folder as well as the name itself does.
TEST(AtomicFileTest, NamesUpToTheLongestAFolderTakesCanBeWritten) {
  TempDir dir;
  // 255 bytes is the usual limit for one file name on Linux, so a temporary named by simply adding
  // a suffix to the longest of these would be refused.
  for (size_t length : {244u, 245u, 250u, 255u}) {
    SCOPED_TRACE(length);
    // The four characters of the extension are part of the length: 255 gives 251 letters plus
    // ".txt".
    const std::string path = dir.File(std::string(length - 4, 'r') + ".txt");
    std::string error;
    ASSERT_TRUE(atomic_file::Write(path, "report", &error)) << error;
    // The first write creates the file and this one replaces it, so both paths are tried at each
    // length.
    ASSERT_TRUE(atomic_file::Write(path, "again", &error)) << error;
    EXPECT_EQ(ReadAll(path), "again");
    fs::remove(path);
    EXPECT_EQ(Entries(dir.Path()), 0) << "no temporary left";
  }
  // A name of several-byte characters is cut between characters, never inside one.
  std::string wide;
  while (wide.size() + 2 <= 254) wide += "\xC3\xA9";
  std::string error;
  // The loop stops at 254 bytes, which is 127 characters of two bytes each, so a cut at an odd
  // byte count would split one.
  EXPECT_TRUE(atomic_file::Write(dir.File(wide), "x", &error)) << error;
}

TEST(AtomicFileTest, AGivenModeReplacesTheOldOne) {
  TempDir dir;
  const std::string path = dir.File("private.txt");
  std::string error;
  ASSERT_TRUE(atomic_file::Write(path, "first", &error)) << error;
  ::chmod(path.c_str(), 0644);
  // The explicit mode wins over the 0644 just set on the file; the next test leaves the argument
  // out and expects the old mode to stay.
  ASSERT_TRUE(atomic_file::Write(path, "second", &error, 0600)) << error;
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, ReplacesTheFileWholeKeepsItsModeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("data.txt");
  std::string error;
  ASSERT_TRUE(atomic_file::Write(path, "first", &error)) << error;
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(atomic_file::Write(path, std::string(100000, 'x'), &error)) << error;
  EXPECT_EQ(ReadAll(path), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only the data file itself may remain after two writes.
  EXPECT_EQ(Entries(dir.Path()), 1);
  // Empty contents are a valid write: the file stays and its size becomes zero.
  ASSERT_TRUE(atomic_file::Write(path, "", &error)) << error;
  EXPECT_EQ(fs::file_size(path), 0u);
}

// One way for a write to fail. The preparation step is a plain function pointer, so its lambdas
// cannot capture and get the folder as an argument.
struct WriteFailure {
  const char* what;
  std::string (*prepare)(const TempDir&);  // returns the path to write
  const char* reason;                      // part of the error text
};

TEST(AtomicFileTest, FailuresGiveAReasonAndKeepTheOldFile) {
  const WriteFailure cases[] = {
      {"missing folder", [](const TempDir& d) { return d.File("absent/data.txt"); }, "No such file or directory"},
      {"file where the folder should be",
       [](const TempDir& d) {
         // The unnamed stream closes at the end of this statement, so the file is complete before
         // the path is returned.
         std::ofstream(d.File("plain")) << "x";
         return d.File("plain/data.txt");
       },
       "Not a directory"},
      {"folder where the file should be",
       [](const TempDir& d) {
         fs::create_directory(d.File("data.txt"));
         return d.File("data.txt");
       },
       "Is a directory"},
      {"no file name", [](const TempDir& d) { return d.Path() + "/"; }, "not a file name"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = c.prepare(dir);
    // Counted after the preparation, so the file or folder it made is not mistaken for a leftover.
    const int before = Entries(dir.Path());
    std::string error;
    EXPECT_FALSE(atomic_file::Write(path, "new", &error)) << c.what;
    // The first three reasons are the system's own error texts, so only a part of the message is
    // compared.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Entries(dir.Path()), before) << c.what << ": a temporary file was left behind";
  }
}

TEST(AtomicFileTest, AFullDiskKeepsTheOldBytes) {
  TempDir dir;
  const std::string path = dir.File("data.txt");
  // The error pointer may be null when the caller does not want the reason.
  ASSERT_TRUE(atomic_file::Write(path, "old contents", nullptr));
  std::string error;
  {
    // The new contents are sixteen times this limit, so the write must fail. The block ends the
    // limit's lifetime before the checks below.
    FileSizeLimit limit(4096);
    EXPECT_FALSE(atomic_file::Write(path, std::string(65536, 'n'), &error));
  }
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_EQ(Entries(dir.Path()), 1);
}

}  // namespace
