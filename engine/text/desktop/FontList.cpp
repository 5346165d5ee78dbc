#include "engine/text/FontList.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace font_files {
// Every font file fontconfig knows, by file name; read once.
const std::map<std::string, std::string>& ListedFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    // A configuration of our own, destroyed after the one listing: the library's default
    // one would stay allocated until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = config && pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    if (set) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
          const std::string path(reinterpret_cast<const char*>(file));
          out.emplace(fs::path(path).filename().string(), path);
        }
      }
      FcFontSetDestroy(set);
    } else {
      Log::Debug("Fonts: fontconfig gave no list; searching the font folders");
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    return out;
  }();
  return files;
}
}  // namespace font_files
