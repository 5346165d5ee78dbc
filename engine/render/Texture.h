#pragma once
// An RGBA8 picture the renderer can map onto meshes. Made on the CPU by the game; the
// renderer uploads it on first use and again whenever `version` changes.
#include <algorithm>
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
  // With a painter: the painter is kept, so the pixels can go once the renderer has its copy
  // (DropPixels) and are painted again if they are read again.
  bool repaintable = false;
  // Instead of a painter: fills `rows` rows from `first` (width * rows * 4 bytes), so the
  // renderer can upload a big picture a band at a time; Pixels() paints every band.
  std::function<void(int first, int rows, std::vector<uint8_t>&)> bandPainter;
  static constexpr int kBandRows = 64;
  uint64_t version = 1;
  const std::vector<uint8_t>& Pixels() const {
    if (bandPainter && rgba.empty()) {
      std::vector<uint8_t> band;
      for (int y = 0; y < height; y += kBandRows) {
        bandPainter(y, std::min(kBandRows, height - y), band);
        rgba.insert(rgba.end(), band.begin(), band.end());
      }
    } else if (painter && repaintable) {
      if (rgba.empty()) painter(rgba);
    } else if (painter) {
      auto paint = std::move(painter);
      painter = nullptr;
      paint(rgba);
    }
    return rgba;
  }
  // Frees the pixels of a repaintable texture; other textures keep theirs.
  void DropPixels() const {
    if (!bandPainter && (!painter || !repaintable)) return;
    rgba.clear();
    rgba.shrink_to_fit();
  }
  bool Valid() const {
    return width > 0 && height > 0 && Pixels().size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  }
};
