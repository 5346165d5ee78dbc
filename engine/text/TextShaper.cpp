/*
 * Turns a label into positioned glyph quads and the atlas pictures they sample. Shape looks a
 * label up by font file, encoding, size bucket and text; on a miss Build decodes it to Unicode,
 * splits it between the label's face and the fallback, shapes each piece with HarfBuzz and renders
 * new glyphs with FreeType. A face is shared by all buckets, so its size must be set before its
 * metrics or glyphs are read. Runs point at the atlases, so dropping the atlases means dropping
 * the cache as well.
 */
#include "engine/text/TextShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/text/LegacyText.h"

namespace text {
struct TextShaper::Face {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  int sizeSet = 0;
  unsigned dottedCircle = 0;
  ~Face() {
    // The HarfBuzz font holds its own reference on the face, so the face is freed only when both
    // have let go.
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
  }
  void SetSize(int px) {
    if (sizeSet == px) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    // HarfBuzz keeps the scale it took from the face, so without this call it would go on shaping
    // at the old size.
    hb_ft_font_changed(font);
    sizeSet = px;
  }
};

namespace {
constexpr std::array<int, 11> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
constexpr size_t kCacheLimit = 1024;

// Characters that never decide which face draws a run.
bool Neutral(char32_t c) {
  // Joiners, the space and the dependent signs of Devanagari and Bengali stay with the face of the
  // text before them, so a vowel sign is not cut off from its consonant.
  return c == 0x200C || c == 0x200D || c == 0x20 || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
         (c >= 0x0981 && c <= 0x0983) || (c >= 0x09BC && c <= 0x09D7);
}
}  // namespace

TextShaper& TextShaper::Get() {
  static TextShaper shaper;
  return shaper;
}

TextShaper::TextShaper() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) Log::Debug("Text: FreeType could not start; labels will not be drawn");
  library_ = lib;
}

TextShaper::~TextShaper() {
  cache_.clear();
  // Faces go before the library, because FT_Done_FreeType frees those still open and FT_Done_Face
  // would then touch freed memory.
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void TextShaper::Clear() {
  // Loaded faces are kept, so labels shaped afterwards need not open their font files again.
  cache_.clear();
  atlases_.clear();
}

int TextShaper::SizeBucket(float px) {
  // 22 px gives bucket 24, drawn at scale 22/24; anything over 128 gives 128 and is scaled up, so
  // 256 px is drawn at scale 2.
  for (int b : kBuckets)
    if (static_cast<float>(b) >= px) return b;
  return kBuckets.back();
}

TextShaper::Face* TextShaper::LoadFace(const std::string& file) {
  if (auto it = faces_.find(file); it != faces_.end()) return it->second.get();
  if (!library_) return nullptr;
  if (std::find(failed_.begin(), failed_.end(), file) != failed_.end()) return nullptr;
  FT_Face f = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &f) != 0) {
    Log::Debug("Text: cannot load the font file '" + file + "'; its labels are not drawn");
    failed_.push_back(file);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->face = f;
  FT_Set_Pixel_Sizes(f, 0, 32);
  face->sizeSet = 32;
  face->font = hb_ft_font_create_referenced(f);
  face->dottedCircle = FT_Get_Char_Index(f, 0x25CC);
  Face* raw = face.get();
  faces_.emplace(file, std::move(face));
  return raw;
}

GlyphAtlas& TextShaper::AtlasFor(const std::string& file, int bucket) {
  const std::string key = file + "#" + std::to_string(bucket);
  // The map owns the atlases through pointers, so the address stored in a run survives a rehash.
  auto& slot = atlases_[key];
  if (!slot) slot = std::make_unique<GlyphAtlas>(512, bucket >= 64 ? 512 : 256);
  return *slot;
}

std::vector<GlyphAtlas*> TextShaper::Atlases() const {
  std::vector<GlyphAtlas*> out;
  for (const auto& [k, a] : atlases_) out.push_back(a.get());
  return out;
}

const ShapedRun& TextShaper::Shape(const Font& font, std::string_view utf8, float pixelSize) {
  const int bucket = SizeBucket(pixelSize);
  std::string key = font.File();
  key += '\x1f';
  key += std::to_string(static_cast<int>(font.encoding));
  key += '\x1f';
  key += std::to_string(bucket);
  key += '\x1f';
  key.append(utf8);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    if (cache_.size() >= kCacheLimit) cache_.clear();  // a ticking clock makes many one-off labels
    it = cache_.emplace(std::move(key), ShapedRun{}).first;
    Build(it->second, font, utf8, bucket);
  }
  // Set on hits too, because all sizes in one bucket share a run: 22 px sets 0.917, and 24 px then
  // sets 1 on the same object.
  it->second.scale = pixelSize / static_cast<float>(bucket);
  return it->second;
}

void TextShaper::Build(ShapedRun& run, const Font& font, std::string_view utf8, int bucket) {
  Face* primary = LoadFace(font.File());
  // The run stays empty with ok false, and it is cached like the others.
  if (!primary) return;
  Face* fallback = fallbackFile_ != font.File() ? LoadFace(fallbackFile_) : nullptr;
  GlyphAtlas& atlas = AtlasFor(font.File(), bucket);
  run.atlas = &atlas;
  run.ok = true;
  primary->SetSize(bucket);
  // FreeType gives these in 1/64 pixel, so 1536 is 24 px; the descender is negative below the
  // baseline, hence the sign flip for the descent.
  run.ascent = static_cast<float>(primary->face->size->metrics.ascender) / 64.0f;
  run.descent = -static_cast<float>(primary->face->size->metrics.descender) / 64.0f;

  const std::u32string text = ToUnicode(utf8, font.encoding);
  // Split into runs drawn by the label's face or by the fallback.
  struct Segment {
    size_t begin, end;
    int face;
  };
  std::vector<Segment> segments;
  int current = 0;
  // With a label font that lacks Latin, a Devanagari letter, a space and an A give [0,2) on face 0
  // and [2,3) on face 1.
  for (size_t i = 0; i < text.size(); ++i) {
    int want = current;
    // The fallback is not asked whether it has the character; if it lacks it too, shaping yields
    // glyph 0, which is counted as missing.
    if (!Neutral(text[i])) want = FT_Get_Char_Index(primary->face, text[i]) != 0 || !fallback ? 0 : 1;
    if (segments.empty() || want != segments.back().face) {
      if (!segments.empty() && Neutral(text[i])) {
        segments.back().end = i + 1;
        continue;
      }
      segments.push_back({i, i + 1, want});
    } else {
      segments.back().end = i + 1;
    }
    current = want;
  }

  float pen = 0.0f;
  hb_buffer_t* buf = hb_buffer_create();
  for (const Segment& seg : segments) {
    Face* f = seg.face == 0 ? primary : fallback;
    f->SetSize(bucket);
    hb_buffer_clear_contents(buf);
    // The whole text is passed with a range, so HarfBuzz sees the neighbouring characters and its
    // cluster values index the full text, as the dotted circle test below needs.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(seg.begin), static_cast<int>(seg.end - seg.begin));
    // Clearing the buffer also reset its script and direction, so they are guessed anew for each
    // segment.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f->font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    for (unsigned g = 0; g < n; ++g) {
      const unsigned gid = info[g].codepoint;
      const float xoff = static_cast<float>(pos[g].x_offset) / 64.0f;
      const float yoff = static_cast<float>(pos[g].y_offset) / 64.0f;
      if (gid == 0) ++run.missing;
      if (gid != 0 && gid == f->dottedCircle && text[info[g].cluster] != 0x25CC) ++run.dottedCircles;
      // Both faces share this atlas and their glyph ids overlap, so the face goes in the upper
      // half: glyph 5 of the fallback is 0x100000005.
      const uint64_t key = (static_cast<uint64_t>(seg.face) << 32) | gid;
      const GlyphAtlas::Entry* e = atlas.Find(key);
      if (!e) {
        GlyphAtlas::Entry ne;
        if (FT_Load_Glyph(f->face, gid, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(f->face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
          const FT_Bitmap& bm = f->face->glyph->bitmap;
          AtlasRect r;
          if (atlas.Pack(static_cast<int>(bm.width), static_cast<int>(bm.rows), r)) {
            atlas.Blit(r, bm.buffer, bm.pitch);
            ne.rect = r;
            ne.bearingX = f->face->glyph->bitmap_left;
            ne.bearingY = f->face->glyph->bitmap_top;
          } else {
            Log::Debug("Text: glyph atlas of '" + font.File() + "' is full; a glyph is left out");
          }
        }
        // Stored even when rendering or packing failed, so the glyph is not tried again on each
        // use.
        atlas.Insert(key, ne);
        e = atlas.Find(key);
      }
      if (e && e->rect.w > 0) {
        PlacedGlyph pg;
        pg.glyphId = gid;
        pg.face = seg.face;
        pg.x0 = pen + xoff + static_cast<float>(e->bearingX);
        // Font offsets point up and the run's y points down: a bearing of 18 with no offset puts
        // the top edge at -18.
        pg.y0 = -(yoff + static_cast<float>(e->bearingY));
        pg.x1 = pg.x0 + static_cast<float>(e->rect.w);
        pg.y1 = pg.y0 + static_cast<float>(e->rect.h);
        pg.u0 = static_cast<float>(e->rect.x);
        pg.v0 = static_cast<float>(e->rect.y);
        pg.u1 = static_cast<float>(e->rect.x + e->rect.w);
        pg.v1 = static_cast<float>(e->rect.y + e->rect.h);
        run.glyphs.push_back(pg);
      } else if (gid != 0) {
        // Blank glyphs (spaces, joiners) still count for the advance only.
      }
      pen += static_cast<float>(pos[g].x_advance) / 64.0f;
    }
  }
  hb_buffer_destroy(buf);
  run.width = pen;
}
}  // namespace text
