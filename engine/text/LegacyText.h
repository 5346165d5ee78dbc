#pragma once
// Legacy 8-bit glyph encodings turned back into Unicode, so the Hindi and Bangla labels
// can be shaped with free Unicode fonts. The input is UTF-8 of Windows-1252 characters.
#include <string>
#include <string_view>

#include "engine/text/Font.h"

namespace text {

// KrutiDev codes to Devanagari: longest match of the codes, then the pre-base i-sign
// (`f`) moved after its cluster and the reph (`Z`) moved before its syllable.
std::u32string DecodeKrutiDev(std::u32string_view codes);
// Bijoy-style Bangla codes to Bengali: codes replaced, half form + phala merged,
// pre-base signs moved after their cluster, e-sign + aa-sign made o-sign, reph moved.
std::u32string DecodeBanglaLegacy(std::u32string_view codes);

// The Unicode text a label in `encoding` stands for.
std::u32string ToUnicode(std::string_view utf8, Font::Encoding encoding);
}  // namespace text
