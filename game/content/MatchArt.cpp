#include "game/content/MatchArt.h"

#include "game/content/HudArt.h"

namespace art {
const std::array<const Font*, 3>& LanguageFonts() {
  static const Font english("English", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  static const Font hindi("Hindi", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf",
                          Font::Encoding::KrutiDev);
  static const Font bangla("Bangla", "/usr/share/fonts/truetype/noto/NotoSansBengali-Bold.ttf",
                           Font::Encoding::BanglaLegacy);
  // Bold like the English face, so no language reads fainter than another.
  static const std::array<const Font*, 3> fonts{&english, &hindi, &bangla};
  return fonts;
}

const Sprite& WinPicture() { return ResultPicture(Result::Win); }
const Sprite& LossPicture() { return ResultPicture(Result::Loss); }
const Sprite& TiePicture() { return ResultPicture(Result::Tie); }
}  // namespace art
