/*
 * Keeps a fixed table of words in three languages and turns a language and a column into text
 * ready to draw. A lookup checks both indices, then sends row 1 through the KrutiDev converter and
 * returns the other rows as stored. Relabelling gives each text its word and the font of the same
 * language together, because the encoded words are readable only in their own font.
 */
#include "game/localization/LanguageManager.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/localization/UnicodeToKrutidev.h"

// Hindi is Unicode Devanagari. Bangla is already in the Bangla font's 8-bit glyph codes,
// written as their Windows-1252 characters, and must stay byte for byte as it is.
LanguageManager::LanguageManager()
    : wordlist{{
          {"PLAY MATCH", "LEADERBOARD", "ACHIEVEMENT", "TEAMS", "FORMATION", "SQUAD", "TEAM A [YOU]", "TEAM B", "START",
           "HALF-TIME", "SKIP", "RESUME", "RESTART", "HOME", "YOU WIN", "YOU LOSE", "TIE"},
          {"\u092A\u094D\u0932\u0947 \u092E\u0948\u091A", "\u0932\u0940\u0921\u0930\u092C\u094B\u0930\u094D\u0921",
           "\u0905\u091A\u0940\u0935\u092E\u0947\u0902\u091F", "\u091F\u0940\u092E",
           "\u092B\u093E\u0930\u094D\u092E\u0947\u0936\u0928", "\u0938\u094D\u0915\u094D\u0935\u093E\u0921",
           "\u091F\u0940\u092E \u090F [\u0906\u092A]", "\u091F\u0940\u092E \u092C\u0940",
           "\u092A\u094D\u0930\u093E\u0930\u0902\u092D \u0915\u0930\u0947\u0902",
           "\u092E\u0927\u094D\u092F\u093E\u0902\u0924\u0930", "\u0938\u094D\u0915\u093F\u092A",
           "\u0930\u093F\u091C\u094D\u092F\u0942\u092E", "\u0930\u093F\u0938\u094D\u091F\u093E\u0930\u094D\u091F",
           " \u092E\u0947\u0928\u0942", "\u0935\u093F\u091C\u0947\u0924\u093E", "\u092A\u0930\u093E\u0938\u094D\u0924",
           "\u092E\u0948\u091A \u091F\u093E\u0908"},
          {"\u2021c\u00AD g\u00A8vP", "\u2021jqv\u2021`i\u2021evW\u00A9", "A\u00A8vwPf\u2021g\u203AU", "\u2021Ugm",
           "dg\u00A9vwUb", "\u2021\u00AF\u2039vqvW", "Uxg G [BD ]", "Uxg ev", "\u00F7vU\u00A9", "nvd-UvBg",
           "w\u00AF\u2039c", "\u2021imy\u2021g", "wi\u00F7vU\u00A9", "\u2021gby", "BD web", "BD j\u2021m",
           "g\u00A8vP UvB"},
      }} {}

// Only the end of the run (or a test's shutdown) destroys the live instance.
LanguageManager::~LanguageManager() { Release(this); }

// A later scene brought its own copy; the first one keeps serving.
void LanguageManager::OnCreate() { Claim(this); }

std::string LanguageManager::returnConvLanguage(int setlanguage, int wordcount) const {
  // Checked before the table is touched, because operator[] on std::array does no bounds check of
  // its own.
  if (setlanguage < 0 || setlanguage >= kLanguages || wordcount < 0 || wordcount >= kWords) {
    throw std::out_of_range("returnConvLanguage: no word " + std::to_string(wordcount) + " in language " +
                            std::to_string(setlanguage));
  }
  const std::string& word = wordlist[setlanguage][wordcount];
  // Converted on the way out, so the table stays in Unicode and no word goes through the converter
  // twice.
  return setlanguage == 1 ? UnicodeToKrutidev::UnicodeToKrutiDev(word) : word;
}

void LanguageManager::RelabelTexts(const std::vector<Text*>& texts, int language, int wordOffset,
                                   const std::array<const Font*, kLanguages>& fonts) const {
  for (std::size_t k = 0; k < texts.size(); ++k) {
    Text* text = texts[k];
    if (text == nullptr) {
      Log::Debug("Relabel: text " + std::to_string(k) + " of the list is missing");
      continue;
    }
    // Added in 64 bits, so a large offset cannot overflow int. Element 2 with offset 6 gives word
    // 8, "START". A negative sum passes the check below and is rejected by returnConvLanguage.
    const long long word = static_cast<long long>(k) + wordOffset;
    if (word > std::numeric_limits<int>::max())
      throw std::out_of_range("RelabelTexts: word offset " + std::to_string(wordOffset) + " runs past the table");
    // The lookup comes first: it throws on a bad language, so the font index on the next line is
    // already known to be in range.
    text->text = returnConvLanguage(language, static_cast<int>(word));
    text->font = fonts[static_cast<std::size_t>(language)];
  }
}
