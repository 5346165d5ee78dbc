/*
 * Packs glyph bitmaps into one buffer of a byte per pixel, in horizontal shelves. Pack must come
 * before Blit, which writes wherever the rectangle says; Insert then records the glyph for Find.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace text {
GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : width_(width), height_(height), maxHeight_(std::max(height, maxHeight)),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

bool GlyphAtlas::Pack(int w, int h, AtlasRect& out) {
  // An empty bitmap, such as a space, succeeds without taking room.
  if (w <= 0 || h <= 0) {
    out = {0, 0, 0, 0};
    return true;
  }
  // The gap lies to the right and below: a 10 x 12 glyph takes 11 x 13.
  const int gw = w + 1, gh = h + 1;
  if (gw > width_) return false;
  // Best shelf: the lowest one tall enough with room left.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= gh && s.used + gw <= width_ && (!best || s.height < best->height)) best = &s;
  if (!best) {
    const int y = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    // Only the height doubles. The row length stays, so packed pixels and rectangles keep their
    // places.
    while (y + gh > height_) {
      if (height_ * 2 > maxHeight_) return false;
      height_ *= 2;
      pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
      ++version_;
    }
    shelves_.push_back({y, gh, 0});
    best = &shelves_.back();
  }
  out = {best->used, best->y, w, h};
  best->used += gw;
  return true;
}

void GlyphAtlas::Blit(const AtlasRect& r, const uint8_t* src, int pitch) {
  if (!src || r.w <= 0 || r.h <= 0) return;
  for (int row = 0; row < r.h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(r.y + row) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)],
                src + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<size_t>(r.w));
  ++version_;
}

// Later inserts do not move entries, so the pointer stays valid.
const GlyphAtlas::Entry* GlyphAtlas::Find(uint64_t key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}
}  // namespace text
