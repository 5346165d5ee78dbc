// A profile picture as any web server may send it, through the game's own decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  std::string error;
  if (DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), image, &error, 512)) {
    if (image.width <= 0 || image.height <= 0 || image.width > 512 || image.height > 512 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
