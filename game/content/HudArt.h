#pragma once
// Pictures of the match display made in code: round icons for the in-match buttons and
// the pause, restart and home buttons, and a shield badge per team in its kit colours.
#include <string_view>

#include "engine/ui/Sprite.h"

namespace art {
enum class Icon { Shoot, Sprint, Pass, Select, Chase, ThrowIn, Pause, Restart, Home };
const Sprite& ButtonIcon(Icon icon);
// The result page's pictures: a trophy, a handshake, a rain cloud (256 pixels a side).
enum class Result { Win, Tie, Loss };
const Sprite& ResultPicture(Result r);
// The badge of the team with that name, or a grey one for an unknown name.
const Sprite& TeamBadge(std::string_view teamName);
// Index of the team with that name in the team list, or -1.
int TeamIndex(std::string_view teamName);
}  // namespace art
