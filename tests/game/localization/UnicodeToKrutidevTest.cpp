// Unicode Devanagari to KrutiDev: the worked examples, the pass-through rule, nukta forms,
// reph and short-i movement, and the mends for input the passes were not made for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/localization/UnicodeToKrutidev.h"
#include "engine/core/Utf.h"
#include "tests/game/localization/KrutidevTestUtil.h"

namespace {

using krutidev_test::CodePoints;

// name appears only in the trace of a failing case; input and expected are UTF-16 and are
// converted for the check of the UTF-8 entry point.
struct Case {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

const std::vector<Case>& Cases() {
  // Most cases pin down one rule, and several rest on the order of the passes. In the
  // three-consonant example the short-i first crosses the whole cluster, giving "f" before U+0938,
  // and only then does the table turn U+0924 U+094D U+0930 into "=". An "=" typed in the input
  // becomes U+00BE instead, so the table must deal with typed signs before it writes the same
  // characters as glyph codes. A new case should state the exact output, trailing spaces included.
  static const std::vector<Case> cases = {
      // Worked examples.
      {"skip: short-i moves before the cluster", u"\u0938\u094D\u0915\u093F\u092A", u"fLdi"},
      {"leaderboard: reph follows its consonant", u"\u0932\u0940\u0921\u0930\u092C\u094B\u0930\u094D\u0921",
       u"yhMjcksMZ"},
      {"formation: reph follows the vowel sign", u"\u092B\u093E\u0930\u094D\u092E\u0947\u0936\u0928", u"QkesZ'ku"},
      {"start", u"\u092A\u094D\u0930\u093E\u0930\u0902\u092D \u0915\u0930\u0947\u0902", u"\u00E7kjaHk djsa"},
      {"team A [you]: brackets and spaces pass", u"\u091F\u0940\u092E \u090F [\u0906\u092A]", u"Vhe , [vki]"},
      {"home keeps its leading space", u" \u092E\u0947\u0928\u0942", u" esuw"},
      {"empty", u"", u""},
      // Text without Devanagari.
      {"plain text passes", u"Hello World 0123456789 [ok] fZ: \u00E9\u4E2D",
       u"Hello World 0123456789 [ok] fZ: \u00E9\u4E2D"},
      {"punctuation, micro sign and x have codes", u"(a){b}=?-,.\u00B5x",
       u"\u00BCa\u00BD\u00BFb\u00C0\u00BE\\&]-&\u00DB"},
      {"typographic quotes", u"\u2018a\u2019 \u201Cb\u201D", u"^a* \u00DEb\u00DF"},
      {"apostrophes pair up", u"'a' 'b'", u"^a* ^b*"},
      {"double quotes pair up", u"\"a\" \"b\"", u"\u00DFa\u00DE \u00DFb\u00DE"},
      {"hyphen", u"HALF-TIME", u"HALF&TIME"},
      // Nukta forms: composed, and only na and ra have codes of their own.
      {"nukta consonants stay precomposed",
       u"\u0915\u093C \u0916\u093C \u0917\u093C \u091C\u093C \u0921\u093C \u0922\u093C \u092B\u093C \u092F\u093C",
       u"\u0958 \u0959 \u095A \u095B \u095C \u095D \u095E \u095F"},
      {"nukta na and ra", u"\u0928\u093C\u0930\u093C", u"uj"},
      {"precomposed na and ra", u"\u0929\u0931", u"uj"},
      {"nukta pha with virama", u"\u092B\u093C\u094D", u"\u095E~"},
      {"lone nukta passes", u"\u093C", u"\u093C"},
      // Reph.
      {"reph after a consonant", u"\u0915\u0930\u094D\u092E", u"deZ"},
      {"colon belongs to the syllable", u"\u0915\u0930\u094D\u092E:", u"de:Z"},
      {"leading reph stops the pass", u"\u0930\u094D\u092E", u"j~e"},
      {"a leading reph stops later ones too", u"\u0930\u094D\u092E \u0915\u0930\u094D\u092E", u"j~e dj~e"},
      {"reph at the very end takes the padding", u"\u0915\u0930\u094D", u"d "},
      // Short-i.
      {"short-i after one consonant", u"\u0915\u093F", u"fd"},
      {"short-i before a three-consonant cluster", u"\u0938\u094D\u0924\u094D\u0930\u093F", u"fL="},
      {"every short-i of the same consonant", u"\u0915\u093F \u0915\u093F\u0915\u093F", u"fd fdfd"},
      // Mends: unpaired quotes, a leading short-i, a virama with nothing before it.
      {"single apostrophe", u"'", u"^"},
      {"odd apostrophes", u"'a'b'", u"^a*b^"},
      {"single double quote", u"\"", u"\u00DF"},
      {"odd double quotes", u"\"a\"b\"", u"\u00DFa\u00DEb\u00DF"},
      {"short-i alone", u"\u093F", u"\u093F"},
      {"leading short-i stays", u"\u093F\u0915", u"\u093Fd"},
      {"leading short-i stays, later ones move", u"\u093F\u0915\u093F", u"\u093Ffd"},
      {"a run of leading short-i stays", u"\u093F\u093F\u0915\u093F", u"\u093F\u093Ffd"},
      {"virama first ends the cluster", u"\u094D\u0915\u093F", u"~fd"},
      {"virama after a leading short-i ends the cluster", u"\u093F\u094D\u0915\u093F", u"\u093F~fd"},
  };
  return cases;
}

TEST(UnicodeToKrutidev, ConvertsEveryExample) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The view selects the UTF-16 overload, so a failure here points at the passes, while a
    // failure in the next check alone points at the UTF-8 conversion around them.
    const std::u16string got = UnicodeToKrutidev::UnicodeToKrutiDev(std::u16string_view(c.input));
    EXPECT_EQ(got, c.expected) << CodePoints(got) << " instead of " << CodePoints(c.expected);
    // The UTF-8 entry point gives the same text.
    EXPECT_EQ(UnicodeToKrutidev::UnicodeToKrutiDev(Utf::ToUtf8(c.input)), Utf::ToUtf8(c.expected));
  }
}

TEST(UnicodeToKrutidev, Utf8InGivesUtf8Out) {
  // "स्किप 'a' "b"" as UTF-8 bytes; the quote codes come out as two-byte UTF-8.
  const std::string input = "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xAA 'a' \"b\"";
  // The expected literal is split after \x9F because a hex escape takes in every hex digit that
  // follows, and the letter b is one. Joined, the escape would read as \x9Fb.
  EXPECT_EQ(UnicodeToKrutidev::UnicodeToKrutiDev(input),
            "fLdi ^a* \xC3\x9F"
            "b\xC3\x9E");
}

TEST(UnicodeToKrutidev, MalformedUtf8ReadsAsReplacementCharacters) {
  // U+FFFD as UTF-8. It is kept as a std::string so that the cases can join it with + to literals
  // and to itself.
  const std::string kFffd = "\xEF\xBF\xBD";
  struct Bytes {
    const char* name;
    std::string input;
    std::string expected;
  };
  // The number of replacement characters is part of the contract. A cut-off but valid beginning,
  // E0 A4, counts as one, while bytes that can't form a sequence count singly: C0 80 gives two,
  // the encoded surrogate ED A0 80 three and F4 90 80 80 four. In the last case the UTF-16 text is
  // D83D DE00 093F; the sign swaps with DE00 alone and leaves D83D, "f", DE00, so each half is now
  // unpaired.
  const std::vector<Bytes> cases = {
      {"stray byte after ka", "\xE0\xA4\x95\xFF", "d" + kFffd},
      {"truncated sequence", "a\xE0\xA4", "a" + kFffd},
      {"overlong", "\xC0\x80", kFffd + kFffd},
      {"encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      {"supplementary character passes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // The short-i moves one UTF-16 code unit, splitting the pair; the halves print as U+FFFD.
      {"short-i after a supplementary character", "\xF0\x9F\x98\x80\xE0\xA4\xBF", kFffd + "f" + kFffd},
  };
  for (const Bytes& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnicodeToKrutidev::UnicodeToKrutiDev(c.input), c.expected);
  }
}

TEST(UnicodeToKrutidev, ReplaceFirstOccurrenceReplacesOnlyTheFirst) {
  struct Replace {
    std::string source, find, replace, expected;
  };
  // "aaa" becoming "aaaa" shows that the search stops after one hit and does not look into the
  // inserted text. An empty source and an absent find both come back unchanged, and an empty
  // replacement deletes the match.
  const std::vector<Replace> cases = {
      {"abcabc", "bc", "X", "aXabc"},
      {"abc", "abc", "", ""},
      {"abc", "z", "X", "abc"},  // absent: unchanged
      {"", "a", "b", ""},
      {"aaa", "a", "aa", "aaaa"},
      // Devanagari: one whole word, not bytes of it.
      {"\xE0\xA4\x9F\xE0\xA5\x80 \xE0\xA4\x9F\xE0\xA5\x80", "\xE0\xA4\x9F\xE0\xA5\x80", "V",
       "V \xE0\xA4\x9F\xE0\xA5\x80"},
  };
  for (const Replace& c : cases) {
    SCOPED_TRACE(c.source + " / " + c.find);
    EXPECT_EQ(UnicodeToKrutidev::ReplaceFirstOccurrence(c.source, c.find, c.replace), c.expected);
    // The same case through the UTF-16 overload. The two overloads must agree, because the quote
    // pass relies on this helper's result for text of any script.
    EXPECT_EQ(UnicodeToKrutidev::ReplaceFirstOccurrence(Utf::ToUtf16(c.source), Utf::ToUtf16(c.find),
                                                        Utf::ToUtf16(c.replace)),
              Utf::ToUtf16(c.expected));
  }
}

// The table's order guarantees that no output is converted again by a later entry.
TEST(UnicodeToKrutidev, NoEntryConsumesTheOutputOfAnEarlierOne) {
  const auto& from = UnicodeToKrutidev::array_one;
  const auto& to = UnicodeToKrutidev::array_two;
  for (std::size_t k = 0; k < from.size(); ++k) {
    // An empty key would match at each position and never be used up, so the table may not hold
    // one.
    ASSERT_FALSE(from[k].empty()) << k;
    // An empty output would silently drop text.
    ASSERT_FALSE(to[k].empty()) << k;
    // Only later entries matter, because the table runs once from front to back. A full stop
    // becomes "-" and a hyphen becomes "&", so the hyphen's entry has to stand first; the other
    // way round a full stop would end as "&". Looking for just the first unit of a later key is
    // stricter than looking for the whole key: it also rejects an output that could start a match
    // together with the text behind it.
    for (std::size_t later = k + 1; later < from.size(); ++later)
      EXPECT_EQ(to[k].find(from[later].front()), std::u16string_view::npos)
          << "entry " << later << " would convert output of entry " << k;
  }
  // Entries 16 and 168 are the same pair.
  EXPECT_EQ(from[16], from[168]);
  // By the time entry 168 runs, its key has already been replaced through entry 16, so both must
  // give the same output for the pair to count as one rule.
  EXPECT_EQ(to[16], to[168]);
}

}  // namespace
