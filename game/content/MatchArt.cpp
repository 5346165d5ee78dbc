#include "game/content/MatchArt.h"

#include "engine/text/FontFiles.h"

namespace art {
const std::array<const Font*, 3>& LanguageFonts() {
  static const Font english("English", font_files::Path(font_files::kDejaVuSansBold));
  static const Font hindi("Hindi", font_files::Path(font_files::kLohitDevanagari), Font::Encoding::KrutiDev);
  static const Font bangla("Bangla", font_files::Path(font_files::kLohitBengali), Font::Encoding::BanglaLegacy);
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
