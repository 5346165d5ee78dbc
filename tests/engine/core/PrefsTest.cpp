// The preference store: round trip, missing keys, atomic replace, damaged files.
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened gives an empty string, so callers cannot tell a missing file from
// an empty one here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PrefsTest : public EngineTest {};

// The first two checks separate a missing key from a stored zero: both read as 0 through GetInt,
// and only HasKey tells them apart. Close followed by Open on the same folder makes the later
// reads depend on the file.
TEST_F(PrefsTest, RoundTripAcrossReopenAndMissingKeyReadsZero) {
  EXPECT_EQ(Prefs::GetInt("WinCount"), 0);
  EXPECT_FALSE(Prefs::HasKey("WinCount"));
  Prefs::SetInt("WinCount", 3);
  Prefs::SetInt("LossCount", -7);
  // The largest signed 32-bit value, so the top end of the range has to survive the trip through
  // text.
  Prefs::SetInt("TotalGoal", 2147483647);
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("WinCount"), 3);
  EXPECT_EQ(Prefs::GetInt("LossCount"), -7);
  EXPECT_EQ(Prefs::GetInt("TotalGoal"), 2147483647);
  EXPECT_EQ(Prefs::GetInt("Lang"), 0);
  // Neither the first use of an empty folder nor the missing key "Lang" may log anything.
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PrefsTest, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
  Prefs::SetInt("A", 1);
  // StoredInt answers for what reached the file, while GetInt answers for the running game. The
  // two differ after a failed save.
  EXPECT_EQ(Prefs::StoredInt("A"), 1);
  // The inode number tells a replacement from a rewrite: a rename puts another inode under the
  // same path, while writing in place would keep the old one.
  struct stat before {}, after {};
  ASSERT_EQ(::stat(Prefs::FilePath().c_str(), &before), 0);
  Prefs::SetInt("B", 2);
  ASSERT_EQ(::stat(Prefs::FilePath().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed over the old, not rewritten in place";
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    EXPECT_EQ(e.path().filename(), "prefs.txt") << "stray file " << e.path();
  const std::string text = ReadAll(Prefs::FilePath());
  // A line is key, tab, value, tab, checksum. Searching up to the second tab proves that the value
  // is exactly 1 and not, say, 12.
  EXPECT_NE(text.find("A\t1\t"), std::string::npos);
  EXPECT_NE(text.find("B\t2\t"), std::string::npos);
}

TEST_F(PrefsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Prefs::SetInt("A", 1);
  const std::string before = ReadAll(Prefs::FilePath());
  {
    // Eight bytes are fewer than the 16 of the header line, so not even the header can be written
    // whole. The limit belongs to this block and ends before the checks below.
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
  // Whether Alpha still reads 11 and Beta still reads 22 after the load; a key that was lost reads
  // 0.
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
    // Keeping 45 bytes covers the header and Alpha's line (16 + 18 = 34) plus 11 bytes of Beta's:
    // the key, the value, their tabs and three of the eight checksum digits. Keeping 5 leaves only
    // "eleve", so no key survives.
    bad = good.substr(0, static_cast<size_t>(d.keep));
  } else {
    bad = good;
    bad[bad.find("22")] = '9';  // a flipped digit breaks that line's checksum only
  }
  // The store is closed before its file is overwritten, so that the open below has to load the
  // damaged bytes.
  Prefs::Close();
  { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary | std::ios::trunc) << bad; }
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("Alpha"), d.expectA ? 11 : 0) << d.what;
  EXPECT_EQ(Prefs::GetInt("Beta"), d.expectB ? 22 : 0) << d.what;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    if (e.path().filename().string().find("prefs.txt.bad-") == 0) ++aside;
  EXPECT_EQ(aside, 1) << d.what;
  // One message per damaged file, whatever the number of bad lines. The ASSERT also guards the
  // index in the next check.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].find("damaged"), std::string::npos);
  // What survived was written back and reads cleanly next time.
  Log::ClearCapture();
  // The second open must be silent, which holds only if the first one left a repaired file on the
  // disk.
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

// A number that does not fit in 32 bits is damage even under a good checksum: it is
// repaired away and kept in the damaged copy, never read as another number.
TEST_F(PrefsTest, AValueOutOfRangeWithAGoodChecksumIsDamage) {
  // In turn: 2^63, one more than a signed 64-bit number holds; 2^32, which cut to 32 bits would
  // read as 0; one below the smallest 32-bit value, which would wrap to 2147483647; and no digits
  // at all.
  for (const char* value : {"9223372036854775808", "4294967296", "-2147483649", ""}) {
    SCOPED_TRACE(value);
    Prefs::SetInt("WinCount", 4);
    Prefs::Close();
    // The checksum covers the key, the tab and the value, but neither the second tab nor the
    // newline. It must be right here, so that only the value can be the reason for refusing the
    // line.
    const std::string body = std::string("Difficulty\t") + value;
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    // The bad line goes after the intact WinCount line, which shows that the refusal stays limited
    // to the one line.
    const std::string bytes = ReadAll(prefsDir_.File("prefs.txt")) + body + "\t" + crc + "\n";
    { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary | std::ios::trunc) << bytes; }
    Log::ClearCapture();
    Prefs::Open(prefsDir_.Path());
    EXPECT_FALSE(Prefs::HasKey("Difficulty"));
    EXPECT_EQ(Prefs::GetInt("WinCount"), 4);
    EXPECT_EQ(ReadAll(prefsDir_.File("prefs.txt")).find("Difficulty"), std::string::npos) << "repaired away";
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_NE(Log::Captured()[0].find("damaged"), std::string::npos);
    bool kept = false;
    for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
      if (e.path().filename().string().find("prefs.txt.bad-") == 0) {
        // The copy must equal the damaged file byte for byte, not merely contain the refused line.
        kept = kept || ReadAll(e.path().string()) == bytes;
        // Removed so that the next value's round finds only the copy it made itself.
        fs::remove(e.path());
      }
    EXPECT_TRUE(kept) << "the damaged copy holds the line";
  }
}

TEST_F(PrefsTest, BinaryGarbageNeverCrashes) {
  std::string junk;
  // 7919 is odd, so the low byte runs through all 256 values before it repeats. The 4096 bytes
  // therefore hold each value 16 times, including zero bytes, tabs and newlines, and are the same
  // on every run.
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xff));
  { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary) << junk; }
  Prefs::Close();
  Prefs::Open(prefsDir_.Path());
  EXPECT_EQ(Prefs::GetInt("WinCount"), 0);
  // After the garbage the store must still take new values, not just answer with zeros.
  Prefs::SetInt("WinCount", 1);
  EXPECT_EQ(Prefs::GetInt("WinCount"), 1);
}

TEST(PrefsFolderTest, EnvironmentVariableChoosesTheFolder) {
  ::setenv("ELEVENS_CONFIG_DIR", "/tmp/elevens-env-check", 1);
  // This variable names the folder itself and nothing is appended, whereas XDG_CONFIG_HOME names a
  // parent that gets "/elevens" added.
  EXPECT_EQ(Prefs::DefaultFolder(), "/tmp/elevens-env-check");
  ::unsetenv("ELEVENS_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(Prefs::DefaultFolder(), "/tmp/xdg/elevens");
  ::unsetenv("XDG_CONFIG_HOME");
}
}  // namespace

namespace {
// Runs `body` in a child process where `folder` is a read-only file system holding `file`
// (permissions alone do not stop root); returns the child's exit code, or -1 when the
// system does not allow it.
int InReadOnlyFolder(const std::string& folder, const std::string& fileName, const std::string& contents,
                     int (*body)(const std::string& folder)) {
  // Without root, taking away the write permission is enough, and the body runs in this very
  // process. The file has to be written before the chmod, and the mode is given back afterwards so
  // that the folder can be cleaned up.
  if (::geteuid() != 0) {
    std::ofstream(folder + "/" + fileName, std::ios::binary) << contents;
    ::chmod(folder.c_str(), 0500);
    const int rc = body(folder);
    ::chmod(folder.c_str(), 0700);
    return rc;
  }
  // Mounts are made in a child with its own mount namespace, so they vanish with it and the test
  // process never sees them.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Making every mount private first keeps the tmpfs from spreading to the parent's namespace.
    // Exit code 100 means that the setup failed, so a body must not return 100 itself.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
      ::_exit(100);
    // The file must go in after the tmpfs is mounted, which hides the folder's former content, and
    // before the remount makes it read-only.
    std::ofstream(folder + "/" + fileName, std::ios::binary) << contents;
    if (::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(100);
    ::_exit(body(folder));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

// Standard error into a pipe for the scope: unlike gtest's capture file, not bound by a file-size limit.
class StderrPipe {
 public:
  StderrPipe() {
    // Flushing first sends text that was buffered earlier to the old destination instead of into
    // the pipe.
    std::fflush(stderr);
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    saved_ = ::dup(2);
    ::dup2(fds_[1], 2);
  }
  // Call this once, at the end: it puts the saved descriptor back and closes the pipe. Nothing
  // reads the pipe before then, so the text written meanwhile has to fit into the pipe's buffer.
  std::string Take() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    ::close(fds_[1]);
    std::string out;
    char buf[4096];
    // The read returns 0 only when no write end is open any more, which is why descriptor 2 is
    // restored and fds_[1] closed before this loop.
    for (ssize_t n; (n = ::read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds_[0]);
    return out;
  }

 private:
  // Index 0 is the end read from, index 1 the end written to.
  int fds_[2];
  int saved_ = -1;
};

struct SaveFailure {
  const char* what;
  // Prepares the obstacle inside the given temporary folder and returns the path to open.
  std::string (*folder)(const TempDir&);  // the config folder to use
  bool fullDisk;
};

// Each case makes three saves that fail: two through SetInt and one through SetInts. They must
// give one warning on standard error but three entries in the log.
TEST_F(PrefsTest, EveryFailedSaveIsReportedOnceOnStandardErrorAndNothingClaimsToBeStored) {
  const SaveFailure cases[] = {
      {"file where the folder should be",
       [](const TempDir& d) {
         std::ofstream(d.File("elevens")) << "x";
         return d.File("elevens");
       },
       false},
      {"missing folder that cannot be made",
       [](const TempDir& d) {
         // A folder cannot be created below a plain file, and that holds for root too, unlike a
         // missing permission.
         std::ofstream(d.File("plain")) << "x";
         return d.File("plain/elevens");
       },
       false},
      {"full disk", [](const TempDir& d) { return d.Path(); }, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Prefs::Close();
    Prefs::Open(c.folder(dir));
    Log::ClearCapture();
    // Created after Open, so that only what the saves print is counted.
    StderrPipe pipe;
    {
      // Only the full-disk case has a limit; a null pointer leaves the others without one. Four
      // bytes are again less than the header.
      std::unique_ptr<FileSizeLimit> full(c.fullDisk ? new FileSizeLimit(4) : nullptr);
      Prefs::SetInt("WinCount", 1);
      Prefs::SetInt("LossCount", 2);
      EXPECT_FALSE(Prefs::SetInts({{"WinCount", 3}, {"TotalGoal", 4}})) << c.what;
    }
    const std::string err = pipe.Take();
    EXPECT_FALSE(Prefs::Stored()) << c.what;
    EXPECT_EQ(Prefs::GetInt("WinCount"), 3) << c.what << ": the running game keeps its values";
    EXPECT_EQ(Prefs::StoredInt("WinCount"), 0) << c.what << ": nothing reached the file";
    size_t warnings = 0;
    for (size_t at = err.find("warning"); at != std::string::npos; at = err.find("warning", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << c.what << ": " << err;
    EXPECT_NE(err.find("Preferences not saved"), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(Log::Count(Prefs::LastError()), 3) << c.what << ": each failure is in the log";
  }
}

// A real full disk (a small file system of the test's own, filled up), not only a size limit.
TEST_F(PrefsTest, AFullFileSystemKeepsTheOldFileAndSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file system of the test's own needs root";
  TempDir dir;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(100);
    Prefs::Close();
    Prefs::Open(dir.Path());
    // This save must succeed while there is room, since it makes the old file that the end of the
    // test compares with.
    if (!Prefs::SetInts({{"WinCount", 5}, {"LossCount", 2}})) ::_exit(1);
    {
      std::ofstream fill(dir.File("filler"), std::ios::binary);
      const std::string block(4096, 'x');
      // Flushing after every block makes the loop stop at the first block that no longer fits; 64k
      // holds at most 16 blocks of 4096 bytes.
      while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
      }
    }
    StderrPipe pipe;
    const bool saved = Prefs::SetInts({{"WinCount", 6}, {"TotalGoal", 3}});
    const std::string err = pipe.Take();
    if (saved || Prefs::Stored()) ::_exit(2);
    if (err.find("No space left on device") == std::string::npos) ::_exit(3);
    for (const auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename().string().rfind("prefs.txt.tmp-", 0) == 0) ::_exit(4);
    Prefs::Close();
    // Opening again drops the values in memory (6 and 3), so the check sees the file of the first
    // save: 5, 2 and no TotalGoal.
    Prefs::Open(dir.Path());
    ::_exit(Prefs::GetInt("WinCount") == 5 && Prefs::GetInt("LossCount") == 2 && !Prefs::HasKey("TotalGoal") ? 0 : 5);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: first save failed, 2: claimed saved, 3: no clear reason, 4: temporary left, 5: old file changed";
}

TEST_F(PrefsTest, AReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  Prefs::SetInt("WinCount", 5);
  const std::string good = ReadAll(Prefs::FilePath());
  TempDir dir;
  // The helper takes a plain function pointer, so this lambda cannot capture anything. Its result
  // travels as a return value or an exit code, not through gtest checks.
  const int rc = InReadOnlyFolder(dir.Path(), "prefs.txt", good, [](const std::string& folder) {
    Prefs::Close();
    Prefs::Open(folder);
    ::testing::internal::CaptureStderr();
    const bool saved = Prefs::SetInts({{"WinCount", 6}});
    const std::string err = ::testing::internal::GetCapturedStderr();
    // In memory WinCount may already be 6; only after reopening does it show what the file holds.
    Prefs::Close();
    Prefs::Open(folder);
    if (saved || Prefs::Stored() == false) return 1;
    // Which text appears depends on the way taken: the read-only mount gives the first, the folder
    // without write permission the second.
    if (err.find("Read-only file system") == std::string::npos && err.find("Permission denied") == std::string::npos)
      return 2;
    return Prefs::GetInt("WinCount") == 5 ? 0 : 3;
  });
  if (rc == -1) GTEST_SKIP() << "no way to make a read-only folder here";
  EXPECT_EQ(rc, 0) << "1: claimed saved, 2: no clear reason, 3: old file changed";
}

TEST_F(PrefsTest, AnUnreadableFileIsReportedAndNeverReplaced) {
  // A folder named prefs.txt reads as an error for everyone, root included.
  fs::create_directories(prefsDir_.File("prefs.txt/keep"));
  Prefs::Close();
  ::testing::internal::CaptureStderr();
  Prefs::Open(prefsDir_.Path());
  Prefs::SetInt("WinCount", 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // A file that cannot be read is not the same as a damaged one: its content is unknown, so it
  // must be neither moved aside nor replaced.
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
  EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
  EXPECT_FALSE(Prefs::Stored());
  EXPECT_TRUE(fs::is_directory(prefsDir_.File("prefs.txt/keep")));
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    EXPECT_EQ(e.path().filename(), "prefs.txt") << "nothing moved aside: " << e.path();
}

// The rounds follow each other at once, so a name made from the time in seconds alone could be the
// same for both copies.
TEST_F(PrefsTest, TwoRepairsInOneSecondKeepBothDamagedCopies) {
  for (const char* junk : {"first junk", "second junk"}) {
    Prefs::Close();
    { std::ofstream(prefsDir_.File("prefs.txt"), std::ios::binary | std::ios::trunc) << junk; }
    Prefs::Open(prefsDir_.Path());
  }
  std::vector<std::string> copies;
  for (const auto& e : fs::directory_iterator(prefsDir_.Path()))
    if (e.path().filename().string().rfind("prefs.txt.bad-", 0) == 0) copies.push_back(ReadAll(e.path().string()));
  // A directory is listed in no fixed order, so the contents are sorted before they are compared.
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"first junk", "second junk"}));
  // Nothing in the junk was readable, so the repaired file is the bare header.
  EXPECT_EQ(ReadAll(Prefs::FilePath()), "elevens-prefs 1\n");
}

TEST(PrefsCounterTest, AddingSaturatesAtTheEndsOfTheRange) {
  struct Case {
    int32_t value, delta, expected;
  } cases[] = {{0, 1, 1},
               {2147483646, 1, 2147483647},
               {2147483647, 1, 2147483647},
               {-2147483647 - 1, -1, -2147483647 - 1},
               {2147483647, -1, 2147483646}};
  for (const auto& c : cases) EXPECT_EQ(Prefs::SaturatingAdd(c.value, c.delta), c.expected) << c.value << "+" << c.delta;
}

TEST(PrefsFolderTest, WithoutHomeTheHomeFolderComesFromThePasswordDatabase) {
  const char* home = std::getenv("HOME");
  // Copied because the pointer from getenv need not stay valid once the environment changes.
  const std::string saved = home ? home : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("ELEVENS_CONFIG_DIR");
  const std::string folder = Prefs::DefaultFolder();
  // HOME is put back before the checks, because a failing ASSERT leaves the test at once.
  if (home) ::setenv("HOME", saved.c_str(), 1);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(folder, std::string(pw->pw_dir) + "/.config/elevens");
}
}  // namespace
