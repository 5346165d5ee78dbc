#pragma once
// An RGBA8 picture the renderer can map onto meshes. Made on the CPU by the game; the
// renderer uploads it on first use and again whenever `version` changes.
#include <cstdint>
#include <string>
#include <vector>

class Texture {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first
  uint64_t version = 1;
  bool Valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  }
};
