#pragma once
// An image the widgets can show: a name, the pixels (RGBA8, may be empty until drawn)
// and a tint. Badges and icons are made by the game's content code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class Sprite {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};
