/*
 * Keeps a text component in step with the stored language: On attaches a WordLabel, and OnUpdate
 * compares languages so that the words and font are rewritten just when they differ.
 */
#include "game/scenes/WordLabel.h"

#include "engine/core/Node.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Text.h"
#include "game/content/MatchArt.h"
#include "game/localization/GameWords.h"

WordLabel* WordLabel::On(Text* text, std::string english) {
  return On(text, [english = std::move(english)](int lang) { return game_words::Say(english, lang); });
}

WordLabel* WordLabel::On(Text* text, std::function<std::string(int)> make) {
  auto* w = text->GetNode()->AddComponent<WordLabel>();
  w->text_ = text;
  w->make_ = std::move(make);
  w->Refresh();
  return w;
}

void WordLabel::OnUpdate() {
  if (game_words::Language() != shown_) Refresh();
}

void WordLabel::Refresh() {
  // On fills these fields after AddComponent, so a Refresh from OnCreate may find them empty; On
  // therefore calls Refresh again itself.
  if (!text_ || !make_) return;
  shown_ = game_words::Language();
  text_->text = make_(shown_);
  text_->font = &art::TextFont(shown_);
}

namespace word_label {
void LocaliseHelpList() {
  ui::Overlays::localiseHelp = [](std::string& line, const Font*& font) {
    const int lang = game_words::Language();
    if (lang == 0) return;  // the overlay's own face
    line = game_words::Say(line, lang);
    font = &art::TextFont(lang);
  };
}
}  // namespace word_label
