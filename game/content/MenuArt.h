#pragma once
// Pictures of the menu made in code: each team's kit texture (shirt with its own pattern
// and a number, shorts), and the icons of the settings and arrow buttons.
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace art {
// Layout of a kit texture: the shirt fills the top three quarters (front on the left half,
// back with the number on the right), the shorts the bottom quarter.
inline constexpr float kShirtBottom = 0.75f;
enum class KitPattern { Plain, Stripes, Hoops, Halves, Sash, Band };
KitPattern PatternOf(int teamIndex);
// The kit of team 0..10; an index outside gives team 0's kit.
const Texture& KitTexture(int teamIndex);
// The team whose kit texture this is, or -1.
int KitTeamIndex(const Texture* texture);
// One sprite per graphics level (one, two or three bars).
const Sprite& GraphicLevelSprite(int level);
// 0 sound on (a speaker with waves), 1 sound off (a speaker crossed out).
const Sprite& SoundStateSprite(int state);
// An arrow pointing left (-1) or right (+1).
const Sprite& ArrowSprite(int direction);
// Round icons of the leaderboard and achievement buttons.
const Sprite& LeaderboardSprite();
const Sprite& AchievementSprite();
// The language button (a globe), the quit button (a power sign) and a close cross.
const Sprite& LanguageSprite();
const Sprite& QuitSprite();
const Sprite& CloseSprite();
// A tick on a round green disc: marks the chosen language.
const Sprite& TickSprite();
}  // namespace art
