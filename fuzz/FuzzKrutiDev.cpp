// Unicode Hindi (any bytes, as a translator's text may hold) into KrutiDev codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/localization/UnicodeToKrutidev.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)UnicodeToKrutidev::UnicodeToKrutiDev(text);
  // The UTF-16 form, from the same bytes read two at a time.
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  (void)UnicodeToKrutidev::UnicodeToKrutiDev(std::u16string_view(units));
  return 0;
}
