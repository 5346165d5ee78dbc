/*
 * Builds the fonts the match shows its words in and hands out the three result pictures. Each font
 * is a function static, made on the first call and kept for the rest of the run, so returned
 * references and pointers stay valid.
 */
#include "game/content/MatchArt.h"

#include "engine/text/FontFiles.h"
#include "game/content/HudArt.h"

namespace art {
const std::array<const Font*, 3>& LanguageFonts() {
  static const Font english("English", font_files::kDejaVuSansBold);
  auto scaled = [](Font f) {
    f.sizeScale = kIndicSizeScale;
    return f;
  };
  static const Font hindi = scaled(Font("Hindi", font_files::kNotoSansDevanagariBold, Font::Encoding::KrutiDev));
  static const Font bangla = scaled(Font("Bangla", font_files::kNotoSansBengaliBold, Font::Encoding::BanglaLegacy));
  // Bold like the English face, so no language reads fainter than another.
  static const std::array<const Font*, 3> fonts{&english, &hindi, &bangla};
  return fonts;
}

const Font& TextFont(int language) {
  auto scaled = [](Font f) {
    f.sizeScale = kIndicSizeScale;
    return f;
  };
  static const Font hindi = scaled(Font("HindiText", font_files::kNotoSansDevanagariBold));
  static const Font bangla = scaled(Font("BanglaText", font_files::kNotoSansBengaliBold));
  // Just 1 and 2 pick an Indic face; 0, 3 or -1 falls through to the same English font object
  // LanguageFonts holds.
  return language == 1 ? hindi : language == 2 ? bangla : *LanguageFonts()[0];
}

const Sprite& WinPicture() { return ResultPicture(Result::Win); }
const Sprite& LossPicture() { return ResultPicture(Result::Loss); }
const Sprite& TiePicture() { return ResultPicture(Result::Tie); }
}  // namespace art
