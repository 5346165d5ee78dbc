/*
 * Hands out one shared empty map, so each lookup misses.
 */
#include "engine/text/FontList.h"

const std::map<std::string, std::string>& font_files::ListedFiles() {
  static const std::map<std::string, std::string> none;
  return none;
}
