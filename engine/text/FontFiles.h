#pragma once
// Finding the font files the game draws with, wherever the system keeps them: through
// fontconfig, else a search of the standard font folders. A missing font is reported
// once on standard error with the Debian package that provides it.
#include <string>
#include <vector>

namespace font_files {
struct Wanted {
  const char* file;     // the file name, e.g. "DejaVuSans.ttf"
  const char* package;  // the Debian package that installs it
  const char* usual;    // where Debian puts it, used when it is found nowhere
};

inline constexpr Wanted kDejaVuSans{"DejaVuSans.ttf", "fonts-dejavu-core",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
inline constexpr Wanted kDejaVuSansBold{"DejaVuSans-Bold.ttf", "fonts-dejavu-core",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// The UI cuts of Noto's Devanagari and Bengali: the same bold faces, in a package an eighth
// the size of the whole Noto set.
inline constexpr Wanted kNotoSansDevanagariBold{"NotoSansDevanagariUI-Bold.ttf", "fonts-noto-ui-core",
                                                "/usr/share/fonts/truetype/noto/NotoSansDevanagariUI-Bold.ttf"};
inline constexpr Wanted kNotoSansBengaliBold{"NotoSansBengaliUI-Bold.ttf", "fonts-noto-ui-core",
                                             "/usr/share/fonts/truetype/noto/NotoSansBengaliUI-Bold.ttf"};

// The path of the wanted font; when it is nowhere, its usual path (which then fails to
// load and is logged) after the one-time message.
std::string Path(const Wanted& wanted);
// The first file named `fileName` under any of `folders` (searched recursively); "" if none.
std::string Search(const std::string& fileName, const std::vector<std::string>& folders);
// Font folders in the order they are searched: the user's, then the system's.
std::vector<std::string> StandardFolders();
// The message for a font found nowhere.
std::string MissingMessage(const Wanted& wanted);
}  // namespace font_files
