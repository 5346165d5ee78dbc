#pragma once
// Fonts and pictures the match display refers to. Fonts come from Debian's free font
// packages; the result pictures are painted by the game (HudArt).
#include <array>

#include "engine/text/Font.h"
#include "engine/ui/Sprite.h"

namespace art {
// Devanagari and Bengali letters stand under their headline, about 0.62 em high against
// the Latin capitals' 0.73: drawn this much larger, they are as big as the English.
inline constexpr float kIndicSizeScale = 1.2f;
// One font per language index: English, Hindi (KrutiDev codes), Bangla (legacy codes).
const std::array<const Font*, 3>& LanguageFonts();
// The same faces for the game's Unicode words (game/localization/GameWords.h) and the
// language names: English, Hindi, Bangla. A language index out of range gives English.
const Font& TextFont(int language);
const Sprite& WinPicture();
const Sprite& LossPicture();
const Sprite& TiePicture();
}  // namespace art
