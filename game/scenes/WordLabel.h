#pragma once
// A label in the game's words (game_words): it follows the stored language, switching its
// text and its font when the player picks another one.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class Text;

class WordLabel : public Component {
 public:
  // The label of `text`'s node, saying `english` (or what `make` writes for a language).
  static WordLabel* On(Text* text, std::string english);
  static WordLabel* On(Text* text, std::function<std::string(int language)> make);

  void OnCreate() override { Refresh(); }
  void OnUpdate() override;
  // Writes the text again now (what it says changed, not only the language).
  void Refresh();

 private:
  Text* text_ = nullptr;
  std::function<std::string(int)> make_;
  int shown_ = -1;
};

namespace word_label {
// The help list (H, F1) in the stored language, drawn with its font.
void LocaliseHelpList();
}  // namespace word_label
