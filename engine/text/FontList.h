#pragma once
// Font files the system lists by file name (fontconfig on the desktop); read once. Empty
// where there is no such list: the browser's fonts sit in the page's data at their usual
// paths and are found by the folder search.
#include <map>
#include <string>

namespace font_files {
const std::map<std::string, std::string>& ListedFiles();
}  // namespace font_files
