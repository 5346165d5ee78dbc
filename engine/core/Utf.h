#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 / UTF-32 at the edges of the text code. Malformed input never fails:
// each maximal ill-formed subsequence of UTF-8 and each lone surrogate of UTF-16
// becomes U+FFFD, so the result is always well formed.
namespace Utf {

std::u16string ToUtf16(std::string_view utf8);
std::u32string ToUtf32(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(std::u32string_view utf32);

}  // namespace Utf
