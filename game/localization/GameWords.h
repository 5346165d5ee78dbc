#pragma once
// The game's words beyond the 17 of LanguageManager's table: the result page's figures,
// the restart prompts, the goal banner, the difficulty, the service screens, the card and
// the help list. Kept as Unicode text (drawn with art::TextFont of the language), looked
// up by their English. "{0}", "{1}" stand for what the caller fills in.
#include <string>
#include <vector>

namespace game_words {
struct Word {
  const char* english;
  const char* hindi;
  const char* bangla;
};
// Every word, for the tests that draw each one.
const std::vector<Word>& All();
// `english` in language 0, 1 or 2, with {0} and {1} replaced; the English itself for
// language 0, an unknown word or a language out of range.
std::string Say(const std::string& english, int language, const std::string& a0 = "", const std::string& a1 = "");
// The stored language ("Lang"), 0 when it is out of range.
int Language();
}  // namespace game_words
