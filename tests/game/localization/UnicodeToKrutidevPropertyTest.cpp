// Properties of the converter over generated text: arbitrary bytes, Devanagari built from
// the characters the passes care about, and text the conversion must leave alone. A plain
// step-by-step rendering of the five passes serves as the oracle for exact output.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "game/localization/UnicodeToKrutidev.h"
#include "engine/core/Utf.h"
#include "tests/game/localization/KrutidevTestUtil.h"

namespace {

using krutidev_test::AllCp1252;
using krutidev_test::CodePoints;
using krutidev_test::IsDevanagari;

constexpr char16_t kShortI = u'\u093F';
constexpr char16_t kVirama = u'\u094D';
constexpr auto npos = std::u16string::npos;

// Scans left to right and copies the replacement straight to the output, so replaced text is not
// looked at again within one call: replacing "a" by "aa" in "aaa" gives six characters, not an
// endless loop. find must not be empty, because i would then stop advancing.
std::u16string ReplaceEvery(const std::u16string& t, std::u16string_view find, std::u16string_view repl) {
  std::u16string out;
  std::size_t i = 0;
  while (i < t.size()) {
    // compare limits its length to what is left of t, so a tail shorter than find simply compares
    // unequal.
    if (t.compare(i, find.size(), find) == 0) {
      out.append(repl);
      i += find.size();
    } else {
      out.push_back(t[i++]);
    }
  }
  return out;
}

// Borrows the converter's own helper, so the oracle shares this one step with the code it checks.
// ReplaceFirstOccurrence has its own test against known results.
std::u16string First(const std::u16string& t, std::u16string_view find, std::u16string_view repl) {
  return UnicodeToKrutidev::ReplaceFirstOccurrence(std::u16string_view(t), find, repl);
}

// The short-i pass as the algorithm states it, for text that does not begin with the sign.
void ShortIPass(std::u16string& t) {
  std::size_t p = t.find(kShortI);
  while (p != npos) {
    // Needs p >= 1, which holds because the text does not begin with the sign. The index is signed
    // so that i - 2 can go below zero in the test further down.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(p) - 1;
    std::u16string find{t[i], kShortI};
    std::u16string repl{u'f', t[i]};
    std::ptrdiff_t q = 0;
    for (;;) {
      // Rewrites each place in the text with this pair, not just the one at p. Pairs and triples
      // keep their length, so i still points at the "f" that was just written.
      t = ReplaceEvery(t, find, repl);
      if (i == 0) {
        q = 0;
        break;
      }
      // With U+0938 U+094D U+0915 U+093F, i starts at 2 and the first round gives U+0938 U+094D f
      // U+0915. The virama at index 1 joins another consonant to the cluster, so a second round
      // moves the "f" to index 0.
      if (t[i - 1] != kVirama || i - 2 < 0) {  // a virama at the start has no consonant
        q = i;
        break;
      }
      i -= 2;
      find = {t[i], kVirama, u'f'};
      repl = {u'f', t[i], kVirama};
    }
    // q is where the "f" came to rest, so the search goes on just behind it.
    p = t.find(kShortI, static_cast<std::size_t>(q) + 1);
  }
}

// The characters that a reph steps over together with its consonant. The ASCII colon is one of
// them, so U+0915 U+0930 U+094D U+092E and a colon end as "de:Z".
bool IsSign(char16_t c) {
  return std::u16string_view(u"\u093E\u093F\u0940\u0941\u0942\u0943\u0947\u0948\u094B\u094C\u0902:\u0901\u0945")
             .find(c) != npos;
}

// The passes run in a fixed order: quotes, nukta, short-i, reph, table. Quotes must come first
// because the table itself writes apostrophes, for example in "QkesZ'ku", and those must not turn
// into "^".
std::u16string Reference(std::u16string t) {
  // Quotes alternate between opening and closing. With an odd number the last round finds no
  // second quote, so 'a'b' becomes ^a*b^.
  while (t.find(u'\'') != npos) {
    t = First(t, u"'", u"^");
    t = First(t, u"'", u"*");
  }
  while (t.find(u'"') != npos) {
    t = First(t, u"\"", u"\u00DF");
    t = First(t, u"\"", u"\u00DE");
  }
  // Composing first makes consonant plus nukta one code unit. The short-i pass steps over one unit
  // at a time and would otherwise put the "f" between the consonant and its nukta.
  const std::u16string_view nukta[][2] = {{u"\u0915\u093C", u"\u0958"}, {u"\u0916\u093C", u"\u0959"},
                                          {u"\u0917\u093C", u"\u095A"}, {u"\u091C\u093C", u"\u095B"},
                                          {u"\u0921\u093C", u"\u095C"}, {u"\u0922\u093C", u"\u095D"},
                                          {u"\u0928\u093C", u"\u0929"}, {u"\u092B\u093C", u"\u095E"},
                                          {u"\u092F\u093C", u"\u095F"}, {u"\u0930\u093C", u"\u0931"}};
  for (const auto& n : nukta) t = ReplaceEvery(t, n[0], n[1]);

  // Leading short-i signs stay; the pass runs on the rest.
  const std::size_t lead = std::min(t.find_first_not_of(kShortI), t.size());
  // Text made only of short-i signs has lead equal to its size, so rest is empty and the pass
  // finds nothing. Indexes in rest start after the leading signs, so a virama right behind them
  // counts as one at the start.
  std::u16string rest = t.substr(lead);
  ShortIPass(rest);
  t = t.substr(0, lead) + rest;

  // The scan below reads at least one unit past the character that follows the reph. Two spaces
  // keep that read inside the string even when the reph ends the text.
  t += u"  ";
  std::size_t p = t.find(u"\u0930\u094D");
  // The search restarts from the front each time, so a reph at index 0 ends the pass and later
  // ones stay too: U+0930 U+094D U+092E, a space and U+0915 U+0930 U+094D U+092E give "j~e dj~e".
  while (p != npos && p >= 1) {
    // The unit right after the reph is taken as its consonant without a check; only what follows
    // it is tested as a sign.
    std::size_t n = 1;
    while (IsSign(t.at(p + 2 + n))) ++n;  // at() throws if the padding ever fails
    const std::u16string s = t.substr(p + 2, n);
    t = ReplaceEvery(t, u"\u0930\u094D" + s, s + u"Z");
    p = t.find(u"\u0930\u094D");
  }
  // Two units come off whatever they are now. U+0915 U+0930 U+094D has become U+0915, space, "Z",
  // space, so one space remains and the result is "d ".
  t.erase(t.size() - 2);

  // Table order is part of the algorithm, since later entries see what earlier ones wrote. An
  // entry repeats until its key is gone, which also catches a key formed where a replacement meets
  // its neighbours. An output that contained its own key would keep this loop running forever.
  for (std::size_t k = 0; k < UnicodeToKrutidev::kTableSize; ++k) {
    do {
      t = ReplaceEvery(t, UnicodeToKrutidev::array_one[k], UnicodeToKrutidev::array_two[k]);
    } while (t.find(UnicodeToKrutidev::array_one[k]) != npos);
  }
  return t;
}

// The explicit view picks the UTF-16 overload. A trip through UTF-8 would turn lone surrogates
// into U+FFFD and hide differences.
std::u16string Convert(const std::u16string& s) { return UnicodeToKrutidev::UnicodeToKrutiDev(std::u16string_view(s)); }

// Devanagari characters that have a table entry of their own.
std::vector<char16_t> TableLetters() {
  std::vector<char16_t> out;
  // Longer keys are skipped because the property draws single code units. A key listed twice is
  // just drawn more often.
  for (const auto& from : UnicodeToKrutidev::array_one)
    if (from.size() == 1 && IsDevanagari(from[0])) out.push_back(from[0]);
  return out;
}

// Pieces that make the passes work hard: clusters, signs, reph, quotes, and the ASCII
// that some pass reads or writes.
rc::Gen<std::u16string> BusyPiece() {
  static const std::vector<std::u16string> consonants = {u"\u0915", u"\u0916", u"\u0917", u"\u091C", u"\u0921",
                                                         u"\u0924", u"\u0926", u"\u0928", u"\u092A", u"\u092E",
                                                         u"\u092F", u"\u0930", u"\u0937", u"\u0938", u"\u0939"};
  // The reph is also offered as one piece, because ra and virama would seldom be drawn side by
  // side in that order.
  static const std::vector<std::u16string> marks = {u"\u093F", u"\u094D", u"\u0930\u094D", u"\u093C", u"\u093E",
                                                    u"\u0940", u"\u0947", u"\u0948",       u"\u094B", u"\u0902",
                                                    u"\u0901", u"\u0945", u"\u0943",       u":"};
  static const std::vector<std::u16string> ascii = {u" ", u"'", u"\"", u"f", u"Z", u"x", u"=", u"-", u"a"};
  // Weights add up to 17, so 12 of 17 pieces are consonants or marks. The last choice can give any
  // UTF-16 unit, lone surrogates included.
  return rc::gen::weightedOneOf<std::u16string>({
      {6, rc::gen::elementOf(consonants)},
      {6, rc::gen::elementOf(marks)},
      {2, rc::gen::elementOf(ascii)},
      {2, rc::gen::map(rc::gen::inRange<char16_t>(0x0900, 0x0980), [](char16_t c) { return std::u16string(1, c); })},
      {1, rc::gen::map(rc::gen::arbitrary<char16_t>(), [](char16_t c) { return std::u16string(1, c); })},
  });
}

std::u16string Join(const std::vector<std::u16string>& pieces) {
  std::u16string out;
  for (const auto& p : pieces) out += p;
  return out;
}

std::u16string FromUnits(const std::vector<char16_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

RC_GTEST_PROP(UnicodeToKrutidevProperty, MatchesTheStepByStepPasses, ()) {
  const std::u16string input = Join(*rc::gen::container<std::vector<std::u16string>>(BusyPiece()));
  const std::u16string expected = Reference(input);
  const std::u16string got = Convert(input);
  RC_ASSERT(got == expected);
}

RC_GTEST_PROP(UnicodeToKrutidevProperty, ArbitraryBytesGiveWellFormedUtf8, (const std::string& bytes)) {
  const std::string out = UnicodeToKrutidev::UnicodeToKrutiDev(bytes);
  // Decoding turns malformed bytes into U+FFFD, so the round trip returns the same bytes only if
  // the output was well formed.
  RC_ASSERT(Utf::ToUtf8(Utf::ToUtf16(out)) == out);
  // Malformed bytes behave exactly like the replacement characters they read as.
  RC_ASSERT(out == UnicodeToKrutidev::UnicodeToKrutiDev(Utf::ToUtf8(Utf::ToUtf16(bytes))));
}

RC_GTEST_PROP(UnicodeToKrutidevProperty, TableLettersBecomeDrawableCodes, ()) {
  static const std::vector<char16_t> letters = [] {
    // The nukta has no entry of its own, so it is not in this list and no composed letter such as
    // U+0958, which stays Devanagari, can arise.
    auto v = TableLetters();
    v.insert(v.end(), {kShortI, kShortI, kVirama, kVirama, 0x0930, u' ', u'\'', u'"', u':'});
    return v;
  }();
  const int leading = *rc::gen::inRange(0, 3);
  auto units = *rc::gen::container<std::vector<char16_t>>(rc::gen::elementOf(letters));
  // Keeps the number of leading signs equal to the chosen prefix. One more sign here would also
  // stay in place and fail the check on the rest.
  if (!units.empty() && units.front() == kShortI) units.front() = 0x0915;
  const std::u16string prefix(static_cast<std::size_t>(leading), kShortI);
  const std::u16string got = Convert(prefix + FromUnits(units));
  // Leading short-i signs are the only Devanagari left; everything else is drawable.
  RC_ASSERT(got.substr(0, prefix.size()) == prefix);
  const std::u16string rest = got.substr(prefix.size());
  RC_ASSERT(AllCp1252(rest));
}

RC_GTEST_PROP(UnicodeToKrutidevProperty, TextWithoutSpecialCharactersPassesUnchanged, ()) {
  // The characters outside Devanagari that are converted. "f", "Z" and the colon are left out
  // because they change nothing without Devanagari around them.
  static const std::u16string_view special = u"'\"(){}=?-,.\u00B5x\u2018\u2019\u201C\u201D";
  // The special set is searched only below 0x10000, since the cast drops the upper bits: U+10027
  // would be taken for an apostrophe, U+0027, and thrown away.
  const auto codePoint = rc::gen::suchThat(rc::gen::inRange<char32_t>(1, 0x110000), [](char32_t c) {
    return !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0x0900 && c <= 0x097F) &&
           !(c < 0x10000 && special.find(static_cast<char16_t>(c)) != npos);
  });
  const auto text = *rc::gen::container<std::u32string>(codePoint);
  std::string utf8;
  for (const char32_t c : text) {
    std::u16string one;
    // Splits the code point into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper bits
    // 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000) {
      one = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
             static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
      one = {static_cast<char16_t>(c)};
    }
    utf8 += Utf::ToUtf8(one);
  }
  RC_ASSERT(UnicodeToKrutidev::UnicodeToKrutiDev(utf8) == utf8);
}

TEST(UnicodeToKrutidevProperty, OracleAgreesWithTheWorkedExamples) {
  // The oracle itself must reproduce known results, or agreement with it means little.
  EXPECT_EQ(Reference(u"\u0938\u094D\u0915\u093F\u092A"), u"fLdi");
  EXPECT_EQ(Reference(u"\u092B\u093E\u0930\u094D\u092E\u0947\u0936\u0928"), u"QkesZ'ku");
  EXPECT_EQ(Reference(u"'a'b'"), u"^a*b^") << CodePoints(Reference(u"'a'b'"));
}
