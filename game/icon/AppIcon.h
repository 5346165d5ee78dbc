#pragma once
// The game's icon, drawn from code at any size: a ball on a striped pitch. The same
// pixels go to the window and to the installed hicolor icons.
#include <cstdint>
#include <vector>

namespace app_icon {
// RGBA8, `size` x `size`, top row first; empty for a size below 8 or above 1024.
std::vector<uint8_t> Draw(int size);
}  // namespace app_icon
