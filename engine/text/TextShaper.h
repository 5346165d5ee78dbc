#pragma once
// Text shaping with HarfBuzz on FreeType faces, glyphs rendered into the font's atlas.
// Legacy-encoded labels are turned into Unicode first. No GL here: the UI renderer
// turns the placed glyphs into quads.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontFiles.h"
#include "engine/text/GlyphAtlas.h"

namespace text {
struct PlacedGlyph {
  unsigned glyphId = 0;
  int face = 0;                  // 0 the label's font, 1 the Latin fallback
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, origin at the pen start on the baseline, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texels (the atlas may grow taller later)
};

// A shaped label at its size bucket; multiply positions by `scale` for the size asked.
struct ShapedRun {
  std::vector<PlacedGlyph> glyphs;
  GlyphAtlas* atlas = nullptr;
  float width = 0, ascent = 0, descent = 0;
  float scale = 1.0f;
  int missing = 0;        // glyphs no face could draw (glyph id 0)
  int dottedCircles = 0;  // broken clusters HarfBuzz had to patch
  bool ok = false;        // the font file loaded
};

class TextShaper {
 public:
  static TextShaper& Get();
  TextShaper();
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Sizes are shaped at a fixed set of pixel sizes, the nearest at or above the one asked.
  static int SizeBucket(float pixelSize);
  // The run for `text` in `font` at `pixelSize`; the reference stays valid until the next
  // call. A font that cannot be loaded gives an empty run (one log line per file).
  const ShapedRun& Shape(const Font& font, std::string_view text, float pixelSize);
  // Every atlas made so far (the renderer keeps one texture each).
  std::vector<GlyphAtlas*> Atlases() const;
  // Latin fallback for fonts without Latin letters.
  void SetFallbackFile(std::string file) { fallbackFile_ = std::move(file); }
  void Clear();

 private:
  struct Face;
  Face* LoadFace(const std::string& file);
  GlyphAtlas& AtlasFor(const std::string& file, int bucket);
  void Build(ShapedRun& run, const Font& font, std::string_view utf8, int bucket);

  void* library_ = nullptr;  // FT_Library
  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;
  std::unordered_map<std::string, std::unique_ptr<GlyphAtlas>> atlases_;
  std::unordered_map<std::string, ShapedRun> cache_;
  std::vector<std::string> failed_;
  std::string fallbackFile_ = font_files::Path(font_files::kDejaVuSans);
  ShapedRun empty_;
};
}  // namespace text
