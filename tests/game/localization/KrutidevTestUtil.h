#pragma once
// Helpers shared by the localization tests.
#include <string>
#include <string_view>

namespace krutidev_test {

// True for the characters a KrutiDev font can draw: printable ASCII and the Unicode
// characters of the Windows-1252 bytes 0x80 to 0xFF.
inline bool IsCp1252(char16_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c >= 0xA0 && c <= 0xFF) return true;
  switch (c) {
    case 0x20AC:
    case 0x201A:
    case 0x0192:
    case 0x201E:
    case 0x2026:
    case 0x2020:
    case 0x2021:
    case 0x02C6:
    case 0x2030:
    case 0x0160:
    case 0x2039:
    case 0x0152:
    case 0x017D:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x2022:
    case 0x2013:
    case 0x2014:
    case 0x02DC:
    case 0x2122:
    case 0x0161:
    case 0x203A:
    case 0x0153:
    case 0x017E:
    case 0x0178:
      return true;
    default:
      return false;
  }
}

inline bool IsDevanagari(char16_t c) { return c >= 0x0900 && c <= 0x097F; }

inline bool AllCp1252(std::u16string_view s) {
  for (const char16_t c : s)
    if (!IsCp1252(c)) return false;
  return true;
}

// Code points as "U+XXXX ..." so a failing comparison shows what differs.
inline std::string CodePoints(std::u16string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char16_t c : s) {
    if (!out.empty()) out += ' ';
    out += "U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  }
  return out;
}

}  // namespace krutidev_test
