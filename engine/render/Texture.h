#pragma once
// An RGBA8 picture the renderer can map onto meshes. Made on the CPU by the game; the
// renderer uploads it on first use and again whenever `version` changes.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Texture {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  // Top row first; read through Pixels(): a texture with a painter has none until then.
  mutable std::vector<uint8_t> rgba;
  // Set for a texture painted on first use (a headless run never uploads any): it fills the
  // width * height * 4 bytes once.
  mutable std::function<void(std::vector<uint8_t>&)> painter;
  uint64_t version = 1;
  const std::vector<uint8_t>& Pixels() const {
    if (painter) {
      auto paint = std::move(painter);
      painter = nullptr;
      paint(rgba);
    }
    return rgba;
  }
  bool Valid() const {
    return width > 0 && height > 0 && Pixels().size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  }
};
