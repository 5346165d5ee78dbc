#pragma once
// An image the widgets can show: a name, the pixels (RGBA8, may be empty until drawn)
// and a tint. Badges and icons are made by the game's content code.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class Sprite {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  // Read through Pixels(): a picture with a painter has none until then.
  mutable std::vector<uint8_t> rgba;
  // Set for a picture painted when first drawn (most pictures are never shown in a given run):
  // it fills the width * height * 4 bytes once. Width and height are known up front.
  mutable std::function<void(std::vector<uint8_t>&)> painter;
  Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
  // The point the sprite is placed by, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  // Differs between sprites made at different times, so a drawing cache keyed by address
  // never mistakes a new sprite for a freed one that lived there.
  uint64_t serial = NextSerial();

  const std::vector<uint8_t>& Pixels() const {
    if (painter) {
      auto paint = std::move(painter);
      painter = nullptr;
      paint(rgba);
    }
    return rgba;
  }

  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
  }
};
