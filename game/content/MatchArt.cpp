#include "game/content/MatchArt.h"

namespace art {
const std::array<const Font*, 3>& LanguageFonts() {
  static const Font english("English", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  static const Font hindi("Hindi", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
                          Font::Encoding::KrutiDev);
  static const Font bangla("Bangla", "/usr/share/fonts/truetype/lohit-bengali/Lohit-Bengali.ttf",
                           Font::Encoding::BanglaLegacy);
  static const std::array<const Font*, 3> fonts{&english, &hindi, &bangla};
  return fonts;
}

static Sprite Named(const char* name) {
  Sprite s;
  s.name = name;
  return s;
}
const Sprite& WinPicture() {
  static const Sprite s = Named("result_win");
  return s;
}
const Sprite& LossPicture() {
  static const Sprite s = Named("result_loss");
  return s;
}
const Sprite& TiePicture() {
  static const Sprite s = Named("result_tie");
  return s;
}
}  // namespace art
