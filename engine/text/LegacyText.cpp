/*
 * Turns text written for 8-bit Hindi and Bangla fonts into Unicode. The codes follow the order in
 * which glyphs are drawn, so decoding means looking codes up and also reordering: a sign typed
 * before its consonant cluster moves behind it, and a reph typed after its syllable moves in
 * front. DecodeKrutiDev does both in one pass, while DecodeBanglaLegacy maps the codes first and
 * reorders afterwards. Both use Match for the lookup and ClusterStart to place the reph, and let
 * characters without a code through unchanged.
 */
#include "engine/text/LegacyText.h"

#include "engine/core/Utf.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace text {
namespace {
// One table row. A `to` that ends in a virama is a half form, which tells the decoder that the
// cluster goes on.
struct Code {
  std::u32string_view from;
  std::u32string_view to;
};

// Longest codes first is not needed: the matcher tries every length.
constexpr Code kKrutiDev[] = {
    // full consonants
    {U"d", U"क"}, {U"x", U"ग"}, {U"p", U"च"}, {U"N", U"छ"}, {U"t", U"ज"}, {U">", U"झ"}, {U"\u00A5", U"ञ"},
    {U"\u00B3", U"ङ"}, {U"V", U"ट"}, {U"B", U"ठ"}, {U"M", U"ड"}, {U"<", U"ढ"}, {U"r", U"त"}, {U"n", U"द"},
    {U"u", U"न"}, {U"i", U"प"}, {U"Q", U"फ"}, {U"c", U"ब"}, {U"e", U"म"}, {U";", U"य"}, {U"j", U"र"},
    {U"y", U"ल"}, {U"G", U"ळ"}, {U"o", U"व"}, {U"l", U"स"}, {U"g", U"ह"},
    {U"[k", U"ख"}, {U"?k", U"घ"}, {U".k", U"ण"}, {U"Fk", U"थ"}, {U"/k", U"ध"}, {U"Hk", U"भ"}, {U"'k", U"श"},
    {U"\"k", U"ष"},
    // vowels
    {U"v", U"अ"}, {U"b", U"इ"}, {U"m", U"उ"}, {U"\u00C5", U"ऊ"}, {U",", U"ए"}, {U"_", U"ऋ"}, {U"vk", U"आ"},
    {U"bZ", U"ई"}, {U",s", U"ऐ"}, {U"vks", U"ओ"}, {U"vkS", U"औ"}, {U"v\u201A", U"ऑ"},
    // half forms
    {U"D", U"क्"}, {U"[", U"ख्"}, {U"X", U"ग्"}, {U"?", U"घ्"}, {U"P", U"च्"}, {U"T", U"ज्"}, {U"\u00F7", U"झ्"},
    {U".", U"ण्"}, {U"R", U"त्"}, {U"F", U"थ्"}, {U"/", U"ध्"}, {U"U", U"न्"}, {U"I", U"प्"}, {U"\u00B6", U"फ्"},
    {U"C", U"ब्"}, {U"H", U"भ्"}, {U"E", U"म्"}, {U"\u00B8", U"य्"}, {U"Y", U"ल्"}, {U"O", U"व्"}, {U"'", U"श्"},
    {U"\"", U"ष्"}, {U"L", U"स्"}, {U"\u00BA", U"ह्"}, {U"{", U"क्ष्"}, {U"\u00AB", U"त्र्"}, {U"\u00D9", U"त्त्"},
    // conjuncts
    {U"{k", U"क्ष"}, {U"\u00D9k", U"त्त"}, {U"=", U"त्र"}, {U"K", U"ज्ञ"}, {U"J", U"श्र"}, {U"\u00F4", U"क्क"},
    {U"\u00D8", U"क्र"}, {U"\u00E7", U"प्र"}, {U"\u00DD", U"फ्र"}, {U"\u00E6", U"द्र"}, {U"xz", U"ग्र"},
    {U"\u00BAz", U"ह्र"}, {U"\u00E0", U"ह्न"}, {U"\u00E1", U"ह्य"}, {U"\u00E3", U"ह्म"}, {U"\u00ED", U"द्द"},
    {U")", U"द्ध"}, {U"|", U"द्य"}, {U"}", U"द्व"}, {U"\u00EA", U"ट्ट"}, {U"\u00EB", U"ट्ठ"}, {U"\u00EC", U"ड्ड"},
    {U"\u00EF", U"ड्ढ"}, {U"Dr", U"क्त"}, {U"\u2014", U"कृ"}, {U"\u2013", U"दृ"}, {U"\u00E2", U"हृ"}, {U"#", U"रु"},
    {U":", U"रू"}, {U"V\u00EE", U"ट्य"}, {U"N\u00EE", U"छ्य"}, {U"B\u00EE", U"ठ्य"}, {U"M\u00EE", U"ड्य"},
    {U"<\u00EE", U"ढ्य"}, {U"\u00EE", U"्य"}, {U"V\u00AA", U"ट्र"}, {U"N\u00AA", U"छ्र"}, {U"M\u00AA", U"ड्र"},
    {U"<\u00AA\u00AA", U"ढ्र"}, {U"<\u00AA", U"ढ्र"}, {U"\u00AA", U"्र"},
    // vowel signs and marks
    {U"k", U"ा"}, {U"h", U"ी"}, {U"\u201A", U"ॉ"}, {U"ks", U"ो"}, {U"kS", U"ौ"}, {U"%", U"ः"}, {U"s", U"े"},
    {U"S", U"ै"}, {U"a", U"ं"}, {U"\u00A1", U"ँ"}, {U"W", U"ॅ"}, {U"q", U"ु"}, {U"w", U"ू"}, {U"`", U"ृ"},
    {U"z", U"्र"}, {U"~", U"्"}, {U"+", U"़"},
    // punctuation and digits
    {U"A", U"।"}, {U"\u0152", U"॰"}, {U"\u00B7", U"ऽ"}, {U"^", U"‘"}, {U"*", U"’"}, {U"\u00DE", U"“"},
    {U"\u00DF", U"”"}, {U"\u00BC", U"("}, {U"\u00BD", U")"}, {U"\u00BF", U"{"}, {U"\u00C0", U"}"}, {U"\u00BE", U"="},
    {U"\\", U"?"}, {U"&", U"-"}, {U"]", U","}, {U"-", U"."}, {U"\u00DB", U"x"}, {U"\u00E5", U"०"},
    {U"\u0192", U"१"}, {U"\u201E", U"२"}, {U"\u2026", U"३"}, {U"\u2020", U"४"}, {U"\u2021", U"५"},
    {U"\u02C6", U"६"}, {U"\u2030", U"७"}, {U"\u0160", U"८"}, {U"\u2039", U"९"},
};

constexpr char32_t kVirama = U'\u094D';
// Unicode stores this sign after its consonant although it is drawn before it, hence the waiting
// in DecodeKrutiDev.
constexpr char32_t kIsign = U'\u093F';

// The second range holds the letters with a built-in nukta.
bool IsDevaConsonant(char32_t c) { return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F); }
// The virama is left out, so stepping back over signs stops at a half form.
bool IsDevaSign(char32_t c) {  // dependent vowel signs and marks that follow a consonant
  return (c >= 0x093E && c <= 0x094C) || (c >= 0x0900 && c <= 0x0903) || c == 0x093C || c == 0x0945 ||
         c == 0x0949;
}

// Longest code at `i`; returns its length, 0 when none.
template <size_t N>
size_t Match(const Code (&table)[N], std::u32string_view s, size_t i, std::u32string_view& out) {
  size_t best = 0;
  for (const Code& c : table) {
    // For `vks` the rows `v`, `vk` and `vks` all match and the longest gives ओ. `out` is left
    // untouched when nothing matches.
    if (c.from.size() > best && s.substr(i, c.from.size()) == c.from) {
      best = c.from.size();
      out = c.to;
    }
  }
  return best;
}

// Index where the cluster ending at `end` (exclusive) starts: consonant, preceded by
// any consonant+virama pairs.
size_t ClusterStart(const std::u32string& s, size_t end, bool (*isConsonant)(char32_t), char32_t virama) {
  if (end == 0) return 0;
  size_t i = end;
  // Anything but a consonant, such as an independent vowel, counts as a cluster of one character.
  if (!isConsonant(s[i - 1])) return i - 1;
  // For क्ष with `end` 3, `i` becomes 2, then the virama and क before it take it to 0.
  --i;
  while (i >= 2 && s[i - 1] == virama && isConsonant(s[i - 2])) i -= 2;
  return i;
}
}  // namespace

// Walks the codes once, appending to `out` and holding back an i-sign until its cluster is
// complete. `fLFkfr` gives स्थिति: `f` waits, `L` adds the half form स्, `Fk` adds the full थ and
// releases the sign, then `f` waits again until `r` has added त.
std::u32string DecodeKrutiDev(std::u32string_view s) {
  std::u32string out;
  bool pendingI = false;      // `f` seen, waiting for its cluster
  size_t pendingIAt = 0;      // where that cluster starts in `out`
  bool bracketOpen = false;
  // Writes the waiting i-sign at the end of `out`. It is also called wherever the cluster can no
  // longer follow, so the sign is not lost.
  auto flushI = [&] {
    if (!pendingI) return;
    pendingI = false;
    out.push_back(kIsign);
  };
  for (size_t i = 0; i < s.size();) {
    const char32_t c = s[i];
    if (c == U'f') {
      // A second `f` before any full consonant releases the first one.
      flushI();
      pendingI = true;
      pendingIAt = out.size();
      ++i;
      continue;
    }
    if (c == U'Z') {  // reph: before the syllable it follows, stepping over its signs
      flushI();
      // In `/kekZ` the output is धमा when `Z` comes; the end steps back over the vowel sign, the
      // cluster म starts at 1, and inserting there gives धर्मा.
      size_t end = out.size();
      while (end > 0 && IsDevaSign(out[end - 1])) --end;
      const size_t at = ClusterStart(out, end, IsDevaConsonant, kVirama);
      out.insert(at, U"र्");
      ++i;
      continue;
    }
    // `[` and `]` as brackets: `[` with no consonant code after it, and the `]` closing it.
    if (c == U'[' && !(i + 1 < s.size() && s[i + 1] == U'k')) {
      std::u32string_view next;
      // `[` is also the half form ख्. In `[;` the next code is the consonant य, so the result is
      // ख्य; before a space or at the end of the text it is a bracket.
      const bool consonantNext = i + 1 < s.size() && Match(kKrutiDev, s, i + 1, next) > 0 && !next.empty() &&
                                 IsDevaConsonant(next.front()) && s[i + 1] != U'v' && s[i + 1] != U',';
      if (!consonantNext) {
        flushI();
        out.push_back(U'[');
        bracketOpen = true;
        ++i;
        continue;
      }
    }
    // With no bracket open, `]` goes on to the table, where it is a comma.
    if (c == U']' && bracketOpen) {
      flushI();
      out.push_back(U']');
      bracketOpen = false;
      ++i;
      continue;
    }
    std::u32string_view to;
    const size_t n = Match(kKrutiDev, s, i, to);
    if (n == 0) {
      // A character without a code ends the cluster, so the sign must go out before it.
      flushI();
      out.push_back(c);  // Latin, digits, spaces and raw Unicode pass through
      ++i;
      continue;
    }
    out.append(to);
    i += n;
    // The i-sign lands after the first full consonant or conjunct of its cluster,
    // plus any rakar or nukta right after it.
    if (pendingI && !to.empty() && to.back() != kVirama && out.size() > pendingIAt) {
      // `fiz` gives प्रि: the rakar from `z` joins प before the sign is written. Both marks have a
      // code of their own, so `i` moves on at each turn.
      while (i < s.size() && (s[i] == U'z' || s[i] == U'+')) {
        std::u32string_view mark;
        i += Match(kKrutiDev, s, i, mark);
        out.append(mark);
      }
      flushI();
    }
  }
  // An `f` at the end of the text still gives its sign.
  flushI();
  return out;
}

namespace {
// Some rows start with a virama and some end with one. `›‹` gives ন্ and ্ক, whose two viramas
// meet, and the second step of the decoder leaves one: ন্ক.
constexpr Code kBangla[] = {
    {U"A", U"অ"}, {U"B", U"ই"}, {U"D", U"উ"}, {U"G", U"এ"}, {U"P", U"চ"}, {U"U", U"ট"}, {U"W", U"ড"},
    {U"`", U"দ"}, {U"b", U"ন"}, {U"c", U"প"}, {U"d", U"ফ"}, {U"e", U"ব"}, {U"f", U"ভ"}, {U"g", U"ম"},
    {U"i", U"র"}, {U"j", U"ল"}, {U"m", U"স"}, {U"n", U"হ"}, {U"q", U"য়"}, {U"v", U"া"}, {U"x", U"ী"},
    {U"y", U"ু"}, {U"\u2039", U"্ক"}, {U"\u203A", U"ন্"}, {U"\u00A8", U"্য"}, {U"\u00AD", U"্ল"},
    {U"\u00AF", U"স্"}, {U"\u00F7", U"স্ট"},
};
constexpr char32_t kBVirama = U'\u09CD';
constexpr char32_t kE = U'\u09C7';
constexpr char32_t kAa = U'\u09BE';
// The second range holds ড়, ঢ় and য়.
bool IsBengConsonant(char32_t c) { return (c >= 0x0995 && c <= 0x09B9) || (c >= 0x09DC && c <= 0x09DF); }
// Vowel signs, with the au length mark at 09D7; the virama is not one of them.
bool IsBengKar(char32_t c) { return (c >= 0x09BE && c <= 0x09CC) || c == 0x09D7; }
}  // namespace

// Works in passes because a sign typed before its cluster can only be placed once the codes after
// it are Unicode and their viramas are merged: only then can the cluster's end be found by looking
// at consonants and viramas.
std::u32string DecodeBanglaLegacy(std::u32string_view s) {
  // 1. codes to Unicode, keeping pre-base signs and the reph as markers.
  constexpr char32_t kPreI = 0xE001, kPreE = 0xE002, kReph = 0xE003;
  std::u32string u;
  for (size_t i = 0; i < s.size();) {
    const char32_t c = s[i];
    if (c == U'w') {
      u.push_back(kPreI);
      ++i;
      continue;
    }
    // Two codes stand for the same e-sign.
    if (c == U'\u2021' || c == U'\u2020') {
      u.push_back(kPreE);
      ++i;
      continue;
    }
    if (c == U'\u00A9') {
      u.push_back(kReph);
      ++i;
      continue;
    }
    std::u32string_view to;
    const size_t n = Match(kBangla, s, i, to);
    if (n == 0) {
      u.push_back(c);
      ++i;
    } else {
      u.append(to);
      i += n;
    }
  }
  // 2. half form + phala: one virama.
  for (size_t k = 0; k + 1 < u.size();)
    if (u[k] == kBVirama && u[k + 1] == kBVirama)
      u.erase(k, 1);
    else
      ++k;
  // 3. pre-base signs after their cluster, e + aa into o; the reph before its cluster.
  std::u32string out;
  for (size_t k = 0; k < u.size(); ++k) {
    const char32_t c = u[k];
    if (c == kPreI || c == kPreE) {
      // `j` ends up just past the cluster: one consonant and any virama and consonant pairs after
      // it.
      size_t j = k + 1;
      if (j < u.size() && IsBengConsonant(u[j])) {
        ++j;
        while (j + 1 < u.size() && u[j] == kBVirama && IsBengConsonant(u[j + 1])) j += 2;
      }
      // When no consonant follows the marker, `j` is still k + 1, nothing is copied and the sign
      // stands alone.
      out.append(u, k + 1, j - (k + 1));
      if (c == kPreI) {
        out.push_back(U'\u09BF');
      } else if (j < u.size() && u[j] == kAa) {
        // The two halves typed around the cluster become one sign: `‡mv` is the marker, স and া,
        // and comes out as সো. Skipping `j` past the second half keeps it from being written
        // again.
        out.push_back(U'\u09CB');
        ++j;
      } else if (j < u.size() && u[j] == U'\u09D7') {
        out.push_back(U'\u09CC');
        ++j;
      } else {
        out.push_back(kE);
      }
      // The loop's own ++k then lands on `j`, the first character not yet used.
      k = j - 1;
      continue;
    }
    if (c == kReph) {
      size_t end = out.size();
      // One step back is enough, since two-part signs are already joined. `wc©` has become পি when
      // the reph comes; stepping over the sign finds প at 0 and gives র্পি.
      if (end > 0 && IsBengKar(out[end - 1])) --end;
      const size_t at = ClusterStart(out, end, IsBengConsonant, kBVirama);
      out.insert(at, U"র্");
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// The legacy decoders get the whole string at once because their reordering looks at neighbouring
// characters; text cut inside a syllable would decode differently. Unicode text is only converted
// to UTF-32.
std::u32string ToUnicode(std::string_view utf8, Font::Encoding encoding) {
  const std::u32string s = Utf::ToUtf32(utf8);
  switch (encoding) {
    case Font::Encoding::KrutiDev: return DecodeKrutiDev(s);
    case Font::Encoding::BanglaLegacy: return DecodeBanglaLegacy(s);
    case Font::Encoding::Unicode: break;
  }
  return s;
}
}  // namespace text
