#pragma once
// One 8-bit coverage texture per font and size bucket, filled on demand with shelf
// packing. Pure CPU: the UI renderer uploads the pixels when `Version()` changes.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace text {
struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 512, int height = 512, int maxHeight = 4096);
  // Finds room for a w x h bitmap (with a 1-pixel gap); grows the texture downwards
  // when full. False when even the largest texture has no room.
  bool Pack(int w, int h, AtlasRect& out);
  // Copies a bitmap (rows of `pitch` bytes) into a packed rectangle.
  void Blit(const AtlasRect& r, const uint8_t* src, int pitch);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Bumped at every change of the pixels or size.
  uint64_t Version() const { return version_; }
  // Glyph lookup by (face, glyph id); the atlas keeps what was packed.
  struct Entry {
    AtlasRect rect;
    int bearingX = 0, bearingY = 0;  // bitmap left and top relative to the pen, y up
  };
  const Entry* Find(uint64_t key) const;
  void Insert(uint64_t key, const Entry& e) { entries_[key] = e; }
  std::size_t GlyphCount() const { return entries_.size(); }

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_, maxHeight_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t version_ = 1;
};
}  // namespace text
