// The preference file as a damaged disk or a hostile hand may leave it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Prefs.h"

namespace {
const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/elevens-fuzz-prefs-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/prefs.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  // Memory only: a damaged file is read but never repaired on disk, so runs stay alike.
  Prefs::SetMemoryOnly(true);
  Prefs::Close();
  Prefs::Open(Folder());
  // What was read writes back and reads again the same.
  const int32_t wins = Prefs::GetInt("WinCount");
  Prefs::SetInt("WinCount", Prefs::SaturatingAdd(wins, 1));
  if (Prefs::GetInt("WinCount") != Prefs::SaturatingAdd(wins, 1)) std::abort();
  Prefs::Close();
  return 0;
}
