// Legacy decoding, shaping and atlas packing, with the free fonts the game ships with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/text/FontFiles.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LegacyText.h"
#include "engine/text/TextShaper.h"

namespace {
const Font kLatin{"English", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const Font kHindi{"Hindi", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", Font::Encoding::KrutiDev};
const Font kBangla{"Bangla", "/usr/share/fonts/truetype/lohit-bengali/Lohit-Bengali.ttf", Font::Encoding::BanglaLegacy};
const Font kNotoBangla{"Bangla", "/usr/share/fonts/truetype/noto/NotoSansBengali-Regular.ttf", Font::Encoding::BanglaLegacy};
// The faces the game draws its Hindi and Bangla labels with.
const Font kGameHindi{"Hindi", font_files::kNotoSansDevanagariBold.usual, Font::Encoding::KrutiDev};
const Font kGameBangla{"Bangla", font_files::kNotoSansBengaliBold.usual, Font::Encoding::BanglaLegacy};

struct Word {
  const Font* font;
  std::string codes;     // as the word table hands them over (UTF-8 of cp1252 characters)
  std::u32string unicode;  // what they stand for
};

// Words of the word table and their Unicode spelling.
const std::vector<Word> kWords = {
    {&kLatin, "HALF-TIME", U"HALF-TIME"},
    {&kHindi, "Iys eSp", U"प्ले मैच"},
    {&kHindi, "yhMjcksMZ", U"लीडरबोर्ड"},
    {&kHindi, "QkesZ'ku", U"फार्मेशन"},
    {&kHindi, "LDokM", U"स्क्वाड"},
    {&kHindi, "Vhe , [vki]", U"टीम ए [आप]"},
    {&kHindi, "\xC3\xA7kjaHk djsa", U"प्रारंभ करें"},
    {&kHindi, "fLdi", U"स्किप"},
    {&kHindi, "fjT;we", U"रिज्यूम"},
    {&kHindi, "fjLVkVZ", U"रिस्टार्ट"},
    {&kHindi, " esuw", U" मेनू"},
    {&kHindi, "eSp VkbZ", U"मैच टाई"},
    {&kBangla, "\xE2\x80\xA1" "c\xC2\xAD g\xC2\xA8vP", U"প্লে ম্যাচ"},
    {&kBangla, "\xE2\x80\xA1jqv\xE2\x80\xA1`i\xE2\x80\xA1" "evW\xC2\xA9", U"লেয়াদেরবোর্ড"},
    {&kBangla, "A\xC2\xA8vwPf\xE2\x80\xA1g\xE2\x80\xBAU", U"অ্যাচিভমেন্ট"},
    {&kBangla, "dg\xC2\xA9vwUb", U"ফর্মাটিন"},
    {&kBangla, "\xE2\x80\xA1\xC2\xAF\xE2\x80\xB9vqvW", U"স্কোয়াড"},
    {&kBangla, "Uxg G [BD ]", U"টীম এ [ইউ ]"},
    {&kBangla, "\xC3\xB7vU\xC2\xA9", U"স্টার্ট"},
    {&kBangla, "w\xC2\xAF\xE2\x80\xB9" "c", U"স্কিপ"},
    {&kBangla, "wi\xC3\xB7vU\xC2\xA9", U"রিস্টার্ট"},
    {&kNotoBangla, "nvd-UvBg", U"হাফ-টাইম"},
    // The rest of the table in the game's own faces; the result words (you win, you lose,
    // tie) last.
    {&kGameHindi, "vphoesaV", U"अचीवमेंट"},
    {&kGameHindi, "Vhe", U"टीम"},
    {&kGameHindi, "Vhe ch", U"टीम बी"},
    {&kGameHindi, "e/;karj", U"मध्यांतर"},
    {&kGameBangla, "\xE2\x80\xA1Ugm", U"টেমস"},
    {&kGameBangla, "Uxg ev", U"টীম বা"},
    {&kGameBangla, "\xE2\x80\xA1imy\xE2\x80\xA1g", U"রেসুমে"},
    {&kGameBangla, "\xE2\x80\xA1gby", U"মেনু"},
    {&kGameHindi, "fotsrk", U"विजेता"},
    {&kGameHindi, "ijkLr", U"परास्त"},
    {&kGameHindi, "eSp VkbZ", U"मैच टाई"},
    {&kGameBangla, "BD web", U"ইউ বিন"},
    {&kGameBangla, "BD j\xE2\x80\xA1m", U"ইউ লসে"},
    {&kGameBangla, "g\xC2\xA8vP UvB", U"ম্যাচ টাই"},
};

TEST(LegacyText, WordTableCodesDecodeToTheirUnicodeWords) {
  for (const Word& w : kWords)
    EXPECT_EQ(Utf::ToUtf8(text::ToUnicode(w.codes, w.font->encoding)), Utf::ToUtf8(w.unicode)) << w.codes;
}

TEST(LegacyText, UnknownAndRawCharactersPassThrough) {
  // Digits, Latin letters and nukta letters the converter leaves as Unicode.
  EXPECT_EQ(text::ToUnicode("12 OK", Font::Encoding::Unicode), U"12 OK");
  EXPECT_EQ(text::DecodeKrutiDev(U"\u0958d"), U"\u0958क");
  // `bZ` is the vowel ई, not a reph; a reph at the very start has nothing to go before.
  EXPECT_EQ(text::DecodeKrutiDev(U"bZ"), U"ई");
  EXPECT_EQ(text::DecodeKrutiDev(U"Zd"), U"र्क");
  // Broken UTF-8 becomes one replacement character per truncated sequence, never read past.
  EXPECT_EQ(Utf::ToUtf32("a\xE2\x80"), U"a\uFFFD");
}

TEST(TextShaper, EveryWordShapesWithoutMissingGlyphsOrDottedCircles) {
  auto& shaper = text::TextShaper::Get();
  for (const Word& w : kWords) {
    const text::ShapedRun& run = shaper.Shape(*w.font, w.codes, 36.0f);
    ASSERT_TRUE(run.ok) << w.font->File();
    EXPECT_GT(run.glyphs.size(), 0u) << w.codes;
    EXPECT_EQ(run.missing, 0) << w.codes;
    EXPECT_EQ(run.dottedCircles, 0) << w.codes;
    EXPECT_GT(run.width, 0.0f);
    for (const auto& g : run.glyphs) {  // every glyph is in its atlas
      EXPECT_LE(g.u1, static_cast<float>(run.atlas->Width()));
      EXPECT_LE(g.v1, static_cast<float>(run.atlas->Height()));
    }
  }
}

TEST(TextShaper, ConjunctsAreFewerGlyphsThanLettersAndSizesScale) {
  auto& shaper = text::TextShaper::Get();
  // प्र is one conjunct glyph, not प + virama + र.
  const size_t conjunct = shaper.Shape(kHindi, "\xC3\xA7", 32.0f).glyphs.size();
  EXPECT_EQ(conjunct, 1u);
  const float w32 = shaper.Shape(kLatin, "START", 32.0f).width * shaper.Shape(kLatin, "START", 32.0f).scale;
  const float w64 = shaper.Shape(kLatin, "START", 64.0f).width * shaper.Shape(kLatin, "START", 64.0f).scale;
  EXPECT_NEAR(w64 / w32, 2.0f, 0.1f);
  // Between buckets the run is scaled from the bucket above.
  const text::ShapedRun& mid = shaper.Shape(kLatin, "START", 28.0f);
  EXPECT_EQ(text::TextShaper::SizeBucket(28.0f), 32);
  EXPECT_FLOAT_EQ(mid.scale, 28.0f / 32.0f);
}

TEST(TextShaper, MixedLatinInABanglaLabelUsesTheFallbackFace) {
  const text::ShapedRun& run = text::TextShaper::Get().Shape(kNotoBangla, "OK \xC3\xB7vU\xC2\xA9", 32.0f);
  EXPECT_EQ(run.missing, 0);
  bool fallback = false;
  for (const auto& g : run.glyphs) fallback |= g.face == 1;
  EXPECT_TRUE(fallback);
}

TEST(TextShaper, MissingFontFileGivesAnEmptyRun) {
  const Font none{"none", "/no/such/font.ttf"};
  const text::ShapedRun& run = text::TextShaper::Get().Shape(none, "ABC", 32.0f);
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(run.glyphs.empty());
}

TEST(GlyphAtlas, PackedRectanglesNeverOverlapAndTheAtlasGrows) {
  text::GlyphAtlas atlas(128, 64, 1024);
  std::vector<text::AtlasRect> rects;
  for (int i = 0; i < 120; ++i) {
    text::AtlasRect r;
    ASSERT_TRUE(atlas.Pack(5 + (i * 7) % 23, 4 + (i * 5) % 19, r)) << i;
    EXPECT_LE(r.x + r.w, atlas.Width());
    EXPECT_LE(r.y + r.h, atlas.Height());
    for (const auto& o : rects)
      EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << i;
    rects.push_back(r);
  }
  EXPECT_GT(atlas.Height(), 64);
  text::AtlasRect r;
  EXPECT_FALSE(atlas.Pack(200, 4, r));  // wider than the atlas
  EXPECT_FALSE(text::GlyphAtlas(64, 64, 64).Pack(10, 100, r));  // taller than it may grow
  // Blitted pixels land where the rectangle says.
  text::GlyphAtlas small(16, 16, 16);
  ASSERT_TRUE(small.Pack(2, 2, r));
  const uint8_t px[4] = {1, 2, 3, 4};
  const auto before = small.Version();
  small.Blit(r, px, 2);
  EXPECT_GT(small.Version(), before);
  EXPECT_EQ(small.Pixels()[static_cast<size_t>((r.y + 1) * 16 + r.x + 1)], 4);
}
}  // namespace
