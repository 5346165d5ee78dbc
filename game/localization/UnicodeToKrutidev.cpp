#include "game/localization/UnicodeToKrutidev.h"

#include <bitset>

#include "engine/core/Utf.h"

// clang-format off
constinit const std::array<std::u16string_view, UnicodeToKrutidev::kTableSize> UnicodeToKrutidev::array_one = {
    /*   0 */ u"\u2018", u"\u2019", u"\u201C", u"\u201D", u"(",
    /*   5 */ u")", u"{", u"}", u"=", u"\u0964",
    /*  10 */ u"?", u"-", u"\u00B5", u"\u0970", u",",
    /*  15 */ u".", u"\u094D ", u"\u0966", u"\u0967", u"\u0968",
    /*  20 */ u"\u0969", u"\u096A", u"\u096B", u"\u096C", u"\u096D",
    /*  25 */ u"\u096E", u"\u096F", u"x", u"\u092B\u093C\u094D", u"\u0915\u093C",
    /*  30 */ u"\u0916\u093C", u"\u0917\u093C", u"\u091C\u093C\u094D", u"\u091C\u093C", u"\u0921\u093C",
    /*  35 */ u"\u0922\u093C", u"\u092B\u093C", u"\u092F\u093C", u"\u0931", u"\u0929",
    /*  40 */ u"\u0924\u094D\u0924\u094D", u"\u0924\u094D\u0924", u"\u0915\u094D\u0924", u"\u0926\u0943", u"\u0915\u0943",
    /*  45 */ u"\u0939\u094D\u0928", u"\u0939\u094D\u092F", u"\u0939\u0943", u"\u0939\u094D\u092E", u"\u0939\u094D\u0930",
    /*  50 */ u"\u0939\u094D", u"\u0926\u094D\u0926", u"\u0915\u094D\u0937\u094D", u"\u0915\u094D\u0937", u"\u0924\u094D\u0930\u094D",
    /*  55 */ u"\u0924\u094D\u0930", u"\u091C\u094D\u091E", u"\u091B\u094D\u092F", u"\u091F\u094D\u092F", u"\u0920\u094D\u092F",
    /*  60 */ u"\u0921\u094D\u092F", u"\u0922\u094D\u092F", u"\u0926\u094D\u092F", u"\u0926\u094D\u0935", u"\u0936\u094D\u0930",
    /*  65 */ u"\u091F\u094D\u0930", u"\u0921\u094D\u0930", u"\u0922\u094D\u0930", u"\u091B\u094D\u0930", u"\u0915\u094D\u0930",
    /*  70 */ u"\u092B\u094D\u0930", u"\u0926\u094D\u0930", u"\u092A\u094D\u0930", u"\u0917\u094D\u0930", u"\u0930\u0941",
    /*  75 */ u"\u0930\u0942", u"\u094D\u0930", u"\u0913", u"\u0914", u"\u0906",
    /*  80 */ u"\u0905", u"\u0908", u"\u0907", u"\u0909", u"\u090A",
    /*  85 */ u"\u0910", u"\u090F", u"\u090B", u"\u0915\u094D", u"\u0915",
    /*  90 */ u"\u0915\u094D\u0915", u"\u0916\u094D", u"\u0916", u"\u0917\u094D", u"\u0917",
    /*  95 */ u"\u0918\u094D", u"\u0918", u"\u0919", u"\u091A\u0948", u"\u091A\u094D",
    /* 100 */ u"\u091A", u"\u091B", u"\u091C\u094D", u"\u091C", u"\u091D\u094D",
    /* 105 */ u"\u091D", u"\u091E", u"\u091F\u094D\u091F", u"\u091F\u094D\u0920", u"\u091F",
    /* 110 */ u"\u0920", u"\u0921\u094D\u0921", u"\u0921\u094D\u0922", u"\u0921", u"\u0922",
    /* 115 */ u"\u0923\u094D", u"\u0923", u"\u0924\u094D", u"\u0924", u"\u0925\u094D",
    /* 120 */ u"\u0925", u"\u0926\u094D\u0927", u"\u0926", u"\u0927\u094D", u"\u0927",
    /* 125 */ u"\u0928\u094D", u"\u0928", u"\u092A\u094D", u"\u092A", u"\u092B\u094D",
    /* 130 */ u"\u092B", u"\u092C\u094D", u"\u092C", u"\u092D\u094D", u"\u092D",
    /* 135 */ u"\u092E\u094D", u"\u092E", u"\u092F\u094D", u"\u092F", u"\u0930",
    /* 140 */ u"\u0932\u094D", u"\u0932", u"\u0933", u"\u0935\u094D", u"\u0935",
    /* 145 */ u"\u0936\u094D", u"\u0936", u"\u0937\u094D", u"\u0937", u"\u0938\u094D",
    /* 150 */ u"\u0938", u"\u0939", u"\u0911", u"\u0949", u"\u094B",
    /* 155 */ u"\u094C", u"\u093E", u"\u0940", u"\u0941", u"\u0942",
    /* 160 */ u"\u0943", u"\u0947", u"\u0948", u"\u0902", u"\u0901",
    /* 165 */ u"\u0903", u"\u0945", u"\u093D", u"\u094D ", u"\u094D",
};

constinit const std::array<std::u16string_view, UnicodeToKrutidev::kTableSize> UnicodeToKrutidev::array_two = {
    /*   0 */ u"^", u"*", u"\u00DE", u"\u00DF", u"\u00BC",
    /*   5 */ u"\u00BD", u"\u00BF", u"\u00C0", u"\u00BE", u"A",
    /*  10 */ u"\\", u"&", u"&", u"\u0152", u"]",
    /*  15 */ u"-", u"~ ", u"\u00E5", u"\u0192", u"\u201E",
    /*  20 */ u"\u2026", u"\u2020", u"\u2021", u"\u02C6", u"\u2030",
    /*  25 */ u"\u0160", u"\u2039", u"\u00DB", u"\u00B6", u"d",
    /*  30 */ u"[k", u"x", u"T", u"t", u"M+",
    /*  35 */ u"<+", u"Q", u";", u"j", u"u",
    /*  40 */ u"\u00D9", u"\u00D9k", u"Dr", u"\u2013", u"\u2014",
    /*  45 */ u"\u00E0", u"\u00E1", u"\u00E2", u"\u00E3", u"\u00BAz",
    /*  50 */ u"\u00BA", u"\u00ED", u"{", u"{k", u"\u00AB",
    /*  55 */ u"=", u"K", u"N\u00EE", u"V\u00EE", u"B\u00EE",
    /*  60 */ u"M\u00EE", u"<\u00EE", u"|", u"}", u"J",
    /*  65 */ u"V\u00AA", u"M\u00AA", u"<\u00AA\u00AA", u"N\u00AA", u"\u00D8",
    /*  70 */ u"\u00DD", u"\u00E6", u"\u00E7", u"xz", u"#",
    /*  75 */ u":", u"z", u"vks", u"vkS", u"vk",
    /*  80 */ u"v", u"bZ", u"b", u"m", u"\u00C5",
    /*  85 */ u",s", u",", u"_", u"D", u"d",
    /*  90 */ u"\u00F4", u"[", u"[k", u"X", u"x",
    /*  95 */ u"?", u"?k", u"\u00B3", u"pkS", u"P",
    /* 100 */ u"p", u"N", u"T", u"t", u"\u00F7",
    /* 105 */ u">", u"\u00A5", u"\u00EA", u"\u00EB", u"V",
    /* 110 */ u"B", u"\u00EC", u"\u00EF", u"M", u"<",
    /* 115 */ u".", u".k", u"R", u"r", u"F",
    /* 120 */ u"Fk", u")", u"n", u"/", u"/k",
    /* 125 */ u"U", u"u", u"I", u"i", u"\u00B6",
    /* 130 */ u"Q", u"C", u"c", u"H", u"Hk",
    /* 135 */ u"E", u"e", u"\u00B8", u";", u"j",
    /* 140 */ u"Y", u"y", u"G", u"O", u"o",
    /* 145 */ u"'", u"'k", u"\"", u"\"k", u"L",
    /* 150 */ u"l", u"g", u"v\u201A", u"\u201A", u"ks",
    /* 155 */ u"kS", u"k", u"h", u"q", u"w",
    /* 160 */ u"`", u"s", u"S", u"a", u"\u00A1",
    /* 165 */ u"%", u"W", u"\u00B7", u"~ ", u"~",
};
// clang-format on

namespace {

constexpr char16_t kShortI = u'\u093F';
constexpr char16_t kVirama = u'\u094D';
constexpr std::u16string_view kReph = u"\u0930\u094D";

// Replaces every occurrence of find at or after from, scanning left to right without
// rescanning replaced text. Returns whether anything was replaced.
bool ReplaceAll(std::u16string& t, std::u16string_view find, std::u16string_view repl, std::size_t from = 0) {
  std::size_t pos = t.find(find, from);
  if (pos == std::u16string::npos) return false;
  if (find.size() == repl.size()) {
    // The text after each replaced match is still the original, so in place is exact.
    do {
      t.replace(pos, find.size(), repl);
      pos = t.find(find, pos + find.size());
    } while (pos != std::u16string::npos);
    return true;
  }
  // Built in a buffer kept between calls: labels are converted often and are short.
  thread_local std::u16string out;
  out.clear();
  std::size_t copied = 0;
  while (pos != std::u16string::npos) {
    out.append(t, copied, pos - copied);
    out.append(repl);
    copied = pos + find.size();
    pos = t.find(find, copied);
  }
  out.append(t, copied);
  t.swap(out);
  return true;
}

// The first of each pair becomes open, the second close; an unpaired last one becomes
// open, as the first replacement of its pair would leave it.
void PairQuotes(std::u16string& t, char16_t quote, char16_t open, char16_t close) {
  bool opening = true;
  for (char16_t& c : t) {
    if (c != quote) continue;
    c = opening ? open : close;
    opening = !opening;
  }
}

// Consonants that combine with the nukta, and their precomposed letters.
constexpr std::u16string_view kNuktaBases = u"\u0915\u0916\u0917\u091C\u0921\u0922\u0928\u092B\u092F\u0930";
constexpr std::u16string_view kNuktaLetters = u"\u0958\u0959\u095A\u095B\u095C\u095D\u0929\u095E\u095F\u0931";

char16_t ComposedNukta(char16_t consonant) {
  const std::size_t i = kNuktaBases.find(consonant);
  return i == std::u16string_view::npos ? char16_t{0} : kNuktaLetters[i];
}

// Consonant + nukta pairs never overlap and composing one never forms another, so one
// scan gives the same result as a replace-all per consonant.
void ComposeNukta(std::u16string& t) {
  if (t.find(u'\u093C') == std::u16string::npos) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < t.size(); ++r) {
    const char16_t composed = r + 1 < t.size() && t[r + 1] == u'\u093C' ? ComposedNukta(t[r]) : char16_t{0};
    if (composed != 0) {
      t[w++] = composed;
      ++r;
    } else {
      t[w++] = t[r];
    }
  }
  t.resize(w);
}

// Moves each short-i sign in front of its consonant cluster. Signs at the very start have
// no consonant before them: they stay where they stand and the pass works on the text after
// them. A virama with nothing before it also ends the cluster.
void MoveShortI(std::u16string& t) {
  const std::size_t floor = t.find_first_not_of(kShortI);
  if (floor == std::u16string::npos) return;
  std::size_t p = t.find(kShortI, floor);
  while (p != std::u16string::npos) {
    std::size_t i = p - 1;  // p > floor, because t[floor] is not the sign
    char16_t c = t[i];
    const char16_t find[] = {c, kShortI};
    const char16_t repl[] = {u'f', c};
    ReplaceAll(t, {find, 2}, {repl, 2}, floor);
    while (i >= floor + 2 && t[i - 1] == kVirama) {
      i -= 2;
      c = t[i];
      const char16_t findCluster[] = {c, kVirama, u'f'};
      const char16_t replCluster[] = {u'f', c, kVirama};
      ReplaceAll(t, {findCluster, 3}, {replCluster, 3}, floor);
    }
    p = t.find(kShortI, i + 1);
  }
}

// Vowel signs, anusvara, colon, candrabindu and candra-e travel with the reph's consonant.
constexpr std::u16string_view kRephSigns =
    u"\u093E\u093F\u0940\u0941\u0942\u0943\u0947\u0948\u094B\u094C\u0902:\u0901\u0945";

bool IsRephSign(char16_t c) { return kRephSigns.find(c) != std::u16string_view::npos; }

// Moves each reph behind the consonant and the signs that follow it. The two spaces
// appended here end every syllable before the text does; the bounds are checked anyway.
void MoveReph(std::u16string& t) {
  t.append(u"  ");
  std::size_t p = t.find(kReph);
  while (p != std::u16string::npos && p >= 1 && p + 2 < t.size()) {
    std::size_t n = 1;
    while (p + 2 + n < t.size() && IsRephSign(t[p + 2 + n])) ++n;
    const std::u16string_view s = std::u16string_view(t).substr(p + 2, n);
    std::u16string find;
    find.reserve(2 + n);
    find.append(kReph).append(s);
    std::u16string repl;
    repl.reserve(n + 1);
    repl.append(s).push_back(u'Z');
    ReplaceAll(t, find, repl);
    p = t.find(kReph);
  }
  t.resize(t.size() >= 2 ? t.size() - 2 : 0);
}

// A bucket per code unit modulo 512: the table pass skips an entry whose first code unit
// is in no bucket of the text, which is exact because buckets are only ever added.
using Presence = std::bitset<512>;

void Mark(Presence& present, std::u16string_view s) {
  for (const char16_t c : s) present.set(c & 511u);
}

void ApplyTable(std::u16string& t) {
  Presence present;
  Mark(present, t);
  for (std::size_t k = 0; k < UnicodeToKrutidev::kTableSize; ++k) {
    const std::u16string_view from = UnicodeToKrutidev::array_one[k];
    if (!present.test(from.front() & 511u)) continue;
    const std::u16string_view to = UnicodeToKrutidev::array_two[k];
    bool replaced = false;
    while (ReplaceAll(t, from, to)) replaced = true;
    if (replaced) Mark(present, to);
  }
}

}  // namespace

std::u16string UnicodeToKrutidev::UnicodeToKrutiDev(std::u16string_view unicode_substring) {
  std::u16string t(unicode_substring);
  PairQuotes(t, u'\'', u'^', u'*');
  PairQuotes(t, u'"', u'\u00DF', u'\u00DE');
  ComposeNukta(t);
  MoveShortI(t);
  MoveReph(t);
  ApplyTable(t);
  return t;
}

std::string UnicodeToKrutidev::UnicodeToKrutiDev(const std::string& unicode_substring) {
  return Utf::ToUtf8(UnicodeToKrutiDev(Utf::ToUtf16(unicode_substring)));
}

std::u16string UnicodeToKrutidev::ReplaceFirstOccurrence(std::u16string_view Source, std::u16string_view Find,
                                                         std::u16string_view Replace) {
  std::u16string result(Source);
  const std::size_t p = result.find(Find);
  if (p != std::u16string::npos) result.replace(p, Find.size(), Replace);
  return result;
}

std::string UnicodeToKrutidev::ReplaceFirstOccurrence(const std::string& Source, const std::string& Find,
                                                      const std::string& Replace) {
  return Utf::ToUtf8(ReplaceFirstOccurrence(Utf::ToUtf16(Source), Utf::ToUtf16(Find), Utf::ToUtf16(Replace)));
}
