// Labels in the legacy 8-bit Hindi and Bangla encodings turned back into Unicode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/LegacyText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view utf8(reinterpret_cast<const char*>(data), size);
  for (Font::Encoding e : {Font::Encoding::KrutiDev, Font::Encoding::BanglaLegacy, Font::Encoding::Unicode})
    (void)text::ToUnicode(utf8, e);
  std::u32string codes;
  for (size_t i = 0; i + 1 < size; i += 2) codes.push_back(static_cast<char32_t>(data[i] | (data[i + 1] << 8)));
  (void)text::DecodeKrutiDev(codes);
  (void)text::DecodeBanglaLegacy(codes);
  return 0;
}
