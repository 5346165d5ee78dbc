// Finding font files through fontconfig or the font folders, and saying which package is missing.
#include "engine/text/FontFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Exercises font lookup by calling Path, Search and StandardFolders directly. Path is tried on the
// real fonts installed on the machine and then on a font that does not exist, where it must fall
// back and report the package. Search runs over a small tree made in a temporary folder, so its
// results do not depend on the system. StandardFolders is tried with the environment variables set
// and then unset, which changes the state of the whole test process.
TEST(FontFiles, TheGamesFontsAreFoundWhereverTheSystemKeepsThem) {
  for (const auto& w : {font_files::kDejaVuSans, font_files::kDejaVuSansBold, font_files::kNotoSansDevanagariBold,
                        font_files::kNotoSansBengaliBold}) {
    const std::string path = font_files::Path(w);
    EXPECT_EQ(fs::path(path).filename(), w.file);
    EXPECT_TRUE(fs::is_regular_file(path)) << path << " (is " << w.package << " installed?)";
  }
}

TEST(FontFiles, TheSearchLooksThroughNestedFoldersInOrder) {
  TempDir dir;
  fs::create_directories(dir.File("user/deep/er"));
  fs::create_directories(dir.File("system/truetype"));
  std::ofstream(dir.File("user/deep/er/Face.ttf")) << "x";
  std::ofstream(dir.File("system/truetype/Face.ttf")) << "x";
  std::ofstream(dir.File("system/truetype/Other.ttf")) << "x";
  fs::create_directories(dir.File("system/Folder.ttf"));  // a folder with a font's name is no font
  // The first folder is never created, so the search has to step over it. Face.ttf exists under
  // both user and system, and the earlier folder in this list wins.
  const std::vector<std::string> folders{dir.File("missing"), dir.File("user"), dir.File("system")};
  EXPECT_EQ(font_files::Search("Face.ttf", folders), dir.File("user/deep/er/Face.ttf"));
  EXPECT_EQ(font_files::Search("Other.ttf", folders), dir.File("system/truetype/Other.ttf"));
  EXPECT_EQ(font_files::Search("Folder.ttf", folders), "");
  EXPECT_EQ(font_files::Search("Absent.ttf", folders), "");
}

TEST(FontFiles, AMissingFontNamesItsPackageOnceOnStandardError) {
  Log::SetEcho(false);
  const font_files::Wanted absent{"Elevens-NoSuchFace.ttf", "fonts-elevens-test", "/nowhere/Elevens-NoSuchFace.ttf"};
  ::testing::internal::CaptureStderr();
  // With no file to find, Path still returns the third field of Wanted. The second call is there
  // to show that the message is not repeated.
  EXPECT_EQ(font_files::Path(absent), "/nowhere/Elevens-NoSuchFace.ttf");
  EXPECT_EQ(font_files::Path(absent), "/nowhere/Elevens-NoSuchFace.ttf");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "elevens: " + font_files::MissingMessage(absent) + "\n");
  EXPECT_NE(err.find("Elevens-NoSuchFace.ttf"), std::string::npos);
  EXPECT_NE(err.find("apt install fonts-elevens-test"), std::string::npos);
}

TEST(FontFiles, StandardFoldersFollowTheXdgVariables) {
  const char* home = std::getenv("HOME");
  // A later setenv may invalidate the pointer getenv returned, so the value is copied here and
  // `home` only tells whether it was set.
  const std::string savedHome = home ? home : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/player", 1);
  ::setenv("XDG_DATA_DIRS", "/opt/share:relative:/usr/share", 1);
  // The entry "relative" is dropped because it is not an absolute path. The user's folders come
  // before the shared ones.
  EXPECT_EQ(font_files::StandardFolders(),
            (std::vector<std::string>{"/data/player/fonts", "/home/player/.fonts", "/opt/share/fonts", "/usr/share/fonts"}));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_DATA_DIRS");
  // With both variables unset the defaults apply: .local/share under HOME, then /usr/local/share
  // and /usr/share.
  EXPECT_EQ(font_files::StandardFolders(),
            (std::vector<std::string>{"/home/player/.local/share/fonts", "/home/player/.fonts", "/usr/local/share/fonts",
                                      "/usr/share/fonts"}));
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}
}  // namespace
