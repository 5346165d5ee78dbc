#include "engine/services/ImageDecode.h"

#include "engine/services/PictureCheck.h"

// The decoder's functions stay private to this file, so another user of the same header
// (a test that reads screenshots) links beside it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

bool DecodeImage(std::string_view bytes, DecodedImage& out, std::string* error, int maxSide) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.empty()) return fail("no picture data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("picture data too large");
  if (std::string why; !JpegTablesFit(bytes, &why)) return fail("picture could not be decoded: " + why);
  const std::string cleaned = WithoutEmptyPngData(bytes);
  const auto* data = reinterpret_cast<const stbi_uc*>(cleaned.data());
  const int len = static_cast<int>(cleaned.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels))
    return fail(std::string("not a picture: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                std::to_string(maxSide) + " on a side");
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("picture could not be decoded: ") + stbi_failure_reason());
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}
