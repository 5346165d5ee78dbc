// elevens-icon SIZE FILE...: writes the game's icon at SIZE x SIZE pixels to each FILE (PNG).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/ImageFile.h"
#include "game/icon/AppIcon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: elevens-icon SIZE FILE...\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  const auto pixels = *end == '\0' ? app_icon::Draw(static_cast<int>(size)) : std::vector<uint8_t>{};
  if (pixels.empty()) {
    std::fprintf(stderr, "elevens-icon: the size must be a number from 8 to 1024, not '%s'\n", argv[1]);
    return 2;
  }
  for (int i = 2; i < argc; ++i)
    if (!WritePng(argv[i], pixels, static_cast<int>(size), static_cast<int>(size))) {
      std::fprintf(stderr, "elevens-icon: could not write %s\n", argv[i]);
      return 1;
    }
  return 0;
}
