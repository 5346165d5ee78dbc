#include "engine/services/ImageDecode.h"

#include "engine/services/PictureCheck.h"

// The decoder is Debian's shared stb library, so its security updates reach pictures
// downloaded from an address the player gives. That build reads many formats; only PNG
// and JPEG are handed to it, and only once the checks for its known faults pass.
#include <stb_image.h>

#include <cstring>

namespace {
bool PngOrJpeg(std::string_view bytes) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
  static constexpr char kJpeg[] = "\xff\xd8\xff";
  return (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) ||
         (bytes.size() >= 3 && std::memcmp(bytes.data(), kJpeg, 3) == 0);
}
}  // namespace

bool DecodeImage(std::string_view bytes, DecodedImage& out, std::string* error, int maxSide) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.empty()) return fail("no picture data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("picture data too large");
  if (!PngOrJpeg(bytes)) return fail("not a picture: neither PNG nor JPEG");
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
