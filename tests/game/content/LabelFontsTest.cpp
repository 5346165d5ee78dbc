// The game's three label fonts side by side: every word of the table drawn in Hindi or
// Bangla is as large as its English, and shapes whole (no missing glyph, no broken cluster);
// so does every one of the game's other words in its Unicode face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/TextShaper.h"
#include "game/content/MatchArt.h"
#include "game/localization/GameWords.h"
#include "game/localization/LanguageManager.h"

namespace {
struct Ink {
  float body = 0.0f;    // the letters' height over the baseline (the median glyph's top), pixels
  int missing = 0, dottedCircles = 0;
};

// How a label of `word` at `px` is drawn: through the font's size scale, as the UI does.
Ink Measure(const Font& font, const std::string& word, float px) {
  const text::ShapedRun& run = text::TextShaper::Get().Shape(font, word, px * font.sizeScale);
  Ink ink;
  ink.missing = run.missing;
  ink.dottedCircles = run.dottedCircles;
  if (!run.ok) return ink;
  std::vector<float> tops;
  for (const text::PlacedGlyph& g : run.glyphs) {
    if (g.y1 - g.y0 < 1.0f) continue;  // a space
    tops.push_back(-g.y0 * run.scale);
  }
  std::sort(tops.begin(), tops.end());
  ink.body = tops.empty() ? 0.0f : tops[tops.size() / 2];
  return ink;
}

TEST(LabelFonts, HindiAndBanglaWordsAreAsLargeAsTheirEnglishAndShapeWhole) {
  const LanguageManager words;
  const auto& fonts = art::LanguageFonts();
  // The HUD's small labels, the buttons' and the result word's sizes.
  for (float px : {22.0f, 38.0f, 84.0f}) {
    for (int k = 0; k < LanguageManager::kWords; ++k) {
      const Ink english = Measure(*fonts[0], words.returnConvLanguage(0, k), px);
      ASSERT_GT(english.body, px * 0.6f) << "capitals, word " << k;
      for (int language : {1, 2}) {
        SCOPED_TRACE("word " + std::to_string(k) + " in language " + std::to_string(language) + " at " +
                     std::to_string(px) + " px");
        const Ink ink = Measure(*fonts[static_cast<size_t>(language)], words.returnConvLanguage(language, k), px);
        EXPECT_EQ(ink.missing, 0);
        EXPECT_EQ(ink.dottedCircles, 0);
        // Within half a pixel of rounding.
        EXPECT_GE(ink.body, english.body - 0.5f);
      }
    }
  }
}
// Every word beyond the table, in the faces that draw it: in the language's own script (not
// left in English), whole, with the Latin key names drawn by the fallback face.
TEST(LabelFonts, TheGamesOtherWordsAreTranslatedAndShapeWhole) {
  auto hasScript = [](const std::string& s, unsigned first, unsigned last) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
      const auto b = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[i + k])); };
      if (b(0) != 0xE0) continue;
      const unsigned cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
      if (cp >= first && cp <= last) return true;
    }
    return false;
  };
  for (const game_words::Word& w : game_words::All()) {
    const std::string text[] = {w.hindi, w.bangla};
    for (int language : {1, 2}) {
      SCOPED_TRACE(std::string(w.english) + " in language " + std::to_string(language));
      const std::string& said = text[language - 1];
      EXPECT_EQ(game_words::Say(w.english, language, "{0}", "{1}"), said);
      EXPECT_TRUE(language == 1 ? hasScript(said, 0x0900, 0x097F) : hasScript(said, 0x0980, 0x09FF)) << said;
      const Ink ink = Measure(art::TextFont(language), said, 38.0f);
      EXPECT_EQ(ink.missing, 0) << said;
      EXPECT_EQ(ink.dottedCircles, 0) << said;
      EXPECT_GT(ink.body, 38.0f * 0.5f) << said;
    }
  }
  EXPECT_EQ(game_words::Say("CLOSE", 0), "CLOSE");
  EXPECT_EQ(game_words::Say("hold {0} to shoot the corner", 2, "Space"), "কর্নার মারতে Space চেপে রাখুন");
  EXPECT_EQ(game_words::Say("no such words", 1), "no such words") << "what has no words stays as it is";
}
}  // namespace
