#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class Font;
class Text;

// Holds every translatable word in three languages and hands them out; Hindi leaves it
// in the KrutiDev encoding. One instance lives from the menu to the end of the run.
class LanguageManager : public Component, public Singleton<LanguageManager> {
 public:
  static constexpr int kLanguages = 3;
  static constexpr int kWords = 17;

  LanguageManager();
  ~LanguageManager() override;

  void OnCreate() override;


  // The word of row setlanguage, column wordcount; Hindi converted to KrutiDev.
  // Throws std::out_of_range outside the table.
  std::string returnConvLanguage(int setlanguage, int wordcount) const;

  // Element k of texts shows word k + wordOffset in language, drawn with fonts[language].
  // A missing element is logged and skipped; a word outside the table throws and leaves
  // that element and the ones after it as they were.
  void RelabelTexts(const std::vector<Text*>& texts, int language, int wordOffset,
                    const std::array<const Font*, kLanguages>& fonts) const;

 private:
  std::array<std::array<std::string, kWords>, kLanguages> wordlist;
};
