/*
 * Converts text between UTF-8 and the two wider encodings, putting a replacement character where
 * input is ill-formed instead of failing. Both readers of UTF-8 share one decoder that hands code
 * points to a callback. Both writers share one encoder that checks nothing, so the tests for
 * surrogates and out-of-range values sit in its callers.
 */
#include "engine/core/Utf.h"

namespace Utf {

namespace {
constexpr char32_t kReplacement = U'\uFFFD';

// Calls emit(code point) for each scalar value, kReplacement for ill-formed input.
template <class Emit>
void Decode(std::string_view utf8, Emit emit) {
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      emit(b);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0;
    // The allowed range of the second byte rules out overlongs, surrogates and > U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2. Stray
    // continuation bytes and F5 upwards reach the last branch and cost one replacement each.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0Fu;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07u;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      emit(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j < len && i + j < n; ++j) {
      const auto cb = static_cast<unsigned char>(utf8[i + j]);
      if (cb < lo || cb > hi) break;
      // Only the second byte has a narrowed range, so the full one returns here. For E2 82 AC, cp
      // goes 0x2, 0x82, 0x20AC.
      lo = 0x80;
      hi = 0xBF;
      cp = (cp << 6) | (cb & 0x3Fu);
    }
    if (j < len) {
      // One replacement for the whole truncated sequence; the offending byte starts afresh.
      emit(kReplacement);
      i += j;
      continue;
    }
    i += len;
    emit(cp);
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // A UTF-8 byte yields at most one UTF-16 unit (four bytes give two), so this never has to grow.
  out.reserve(utf8.size());
  Decode(utf8, [&out](char32_t cp) {
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: its top bits 0x3D give D83D and its low ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  });
  return out;
}

std::u32string ToUtf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  Decode(utf8, [&out](char32_t cp) { out.push_back(cp); });
  return out;
}



std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Three bytes per unit is the worst case; a surrogate pair needs four bytes for its two units.
  out.reserve(utf16.size() * 3);
  const size_t n = utf16.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = utf16[i];
    // The bound is tested before the next unit is read, so a high surrogate at the end becomes a
    // replacement.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string ToUtf8(std::u32string_view utf32) {
  std::string out;
  out.reserve(utf32.size() * 3);
  for (char32_t cp : utf32) AppendUtf8(out, (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? kReplacement : cp);
  return out;
}

}  // namespace Utf
