/*
 * Turns a wanted font's file name into a path and remembers the answer for the rest of the
 * process. Path tries the system's list first, then a recursive search of the user's and system's
 * folders, then the usual place. Its mutex guards the caches shared by callers and is held through
 * the whole search.
 */
#include "engine/text/FontFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/text/FontList.h"

namespace fs = std::filesystem;

namespace font_files {
std::vector<std::string> StandardFolders() {
  std::vector<std::string> folders;
  const std::string home = Prefs::HomeFolder();
  // A relative XDG_DATA_HOME is ignored and the home default takes its place.
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && d[0] == '/')
    folders.push_back(std::string(d) + "/fonts");
  else if (!home.empty())
    folders.push_back(home + "/.local/share/fonts");
  if (!home.empty()) folders.push_back(home + "/.fonts");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  // Splits at colons: "/a:/b" gives "/a" from 0, "/b" from 3, then start is 6, past the size of 5,
  // and the loop ends.
  for (size_t start = 0; start <= list.size();) {
    const size_t colon = std::min(list.find(':', start), list.size());
    const std::string d = list.substr(start, colon - start);
    if (!d.empty() && d[0] == '/') folders.push_back(d + "/fonts");
    start = colon + 1;
  }
  return folders;
}

std::string Search(const std::string& fileName, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the search moves on to the next one instead of
    // throwing.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec))
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
  }
  return {};
}

std::string MissingMessage(const Wanted& wanted) {
  return std::string("the font ") + wanted.file + " was not found, so its labels are not drawn; install the package " +
         wanted.package + " (sudo apt install " + wanted.package + ")";
}

std::string Path(const Wanted& wanted) {
  static std::mutex mutex;
  static std::map<std::string, std::string> found;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(mutex);
  if (auto it = found.find(wanted.file); it != found.end()) return it->second;
  std::string path;
  if (auto it = ListedFiles().find(wanted.file); it != ListedFiles().end() && fs::exists(it->second))
    path = it->second;
  if (path.empty()) path = Search(wanted.file, StandardFolders());
  if (path.empty() && fs::is_regular_file(wanted.usual)) path = wanted.usual;
  if (path.empty()) {
    path = wanted.usual;
    if (reported.insert(wanted.file).second) {
      Log::Debug("Fonts: " + MissingMessage(wanted));
      std::fprintf(stderr, "elevens: %s\n", MissingMessage(wanted).c_str());
    }
  }
  // The fallback is stored too, so a missing font costs one folder search, and one installed later
  // is not noticed until restart.
  found.emplace(wanted.file, path);
  return path;
}
}  // namespace font_files
