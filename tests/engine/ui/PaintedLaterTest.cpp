// Pictures with a painter get their pixels when first asked for them, once.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace {
// Checks that Sprite and Texture run their painter on the first read, and what happens to the
// pixels afterwards. One template puts both types through the same steps, counting painter calls
// through a captured reference. The texture tests go on to dropping and repainting, painting in
// bands, and a painter that delivers too few bytes.
template <class Picture>
void ExpectPaintedOnceOnFirstUse(Picture& p, int& calls) {
  p.width = 2;
  p.height = 1;
  p.painter = [&calls](std::vector<uint8_t>& rgba) {
    ++calls;
    rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  };
  EXPECT_EQ(calls, 0) << "nothing painted before use";
  EXPECT_TRUE(p.rgba.empty());
  // Reading through a const reference shows that Pixels can paint even on a const picture.
  const Picture& seen = p;
  ASSERT_EQ(seen.Pixels().size(), 8u);
  EXPECT_EQ(seen.Pixels()[5], 6);
  EXPECT_EQ(calls, 1) << "painted once however often it is read";
  // The painter is discarded once used.
  EXPECT_FALSE(p.painter);
}

TEST(PaintedLater, SpritesAndTexturesArePaintedOnceWhenFirstRead) {
  int spriteCalls = 0, textureCalls = 0;
  Sprite s;
  ExpectPaintedOnceOnFirstUse(s, spriteCalls);
  Texture t;
  ExpectPaintedOnceOnFirstUse(t, textureCalls);
  EXPECT_TRUE(t.Valid());
  EXPECT_EQ(textureCalls, 1);
  // Without a painter the pixels are what was put there.
  Sprite plain;
  plain.rgba = {9, 9, 9, 9};
  EXPECT_EQ(plain.Pixels().size(), 4u);
}

TEST(PaintedLater, ARepaintableTextureDropsItsPixelsAndPaintsThemAgainWhenRead) {
  int calls = 0;
  Texture t;
  t.width = 2;
  t.height = 1;
  t.repaintable = true;
  t.painter = [&calls](std::vector<uint8_t>& rgba) {
    ++calls;
    rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  };
  // Valid needs the pixels, so it already triggers the painting, and the read below finds them
  // ready.
  ASSERT_TRUE(t.Valid());
  EXPECT_EQ(t.Pixels()[7], 8);
  EXPECT_EQ(calls, 1) << "read twice, painted once";
  t.DropPixels();
  EXPECT_TRUE(t.rgba.empty());
  EXPECT_EQ(t.rgba.capacity(), 0u) << "the memory is given back";
  EXPECT_EQ(t.Pixels()[2], 3);
  EXPECT_EQ(calls, 2) << "painted again when read after the drop";
  // A texture that cannot paint again keeps its pixels.
  Texture once;
  once.width = 1;
  once.height = 1;
  once.painter = [](std::vector<uint8_t>& rgba) { rgba = {9, 9, 9, 9}; };
  ASSERT_TRUE(once.Valid());
  // The painter is already spent and `repaintable` is unset, so dropping must leave the four bytes
  // in place.
  once.DropPixels();
  EXPECT_EQ(once.Pixels().size(), 4u);
}

TEST(PaintedLater, ABandPaintedTextureReadsAsItsBandsInOrder) {
  Texture t;
  t.width = 1;
  t.height = Texture::kBandRows + 3;  // a full band and a short one
  std::vector<int> firsts;
  t.bandPainter = [&](int first, int rows, std::vector<uint8_t>& rgba) {
    firsts.push_back(first);
    rgba.clear();
    // The first byte of each row is its row number, so a misplaced band shows up below. This works
    // while the height stays within 256 rows.
    for (int y = first; y < first + rows; ++y) rgba.insert(rgba.end(), {static_cast<uint8_t>(y), 0, 0, 255});
  };
  ASSERT_TRUE(t.Valid());
  // The painter is called once per band with the band's first row, in ascending order.
  EXPECT_EQ(firsts, (std::vector<int>{0, Texture::kBandRows}));
  for (int y = 0; y < t.height; ++y) ASSERT_EQ(t.Pixels()[static_cast<size_t>(y) * 4], y);
  t.DropPixels();
  EXPECT_EQ(t.rgba.capacity(), 0u);
  EXPECT_EQ(t.Pixels()[4 * 65], 65) << "painted again after the drop";
}

TEST(PaintedLater, ATextureWhosePainterFillsTooLittleIsNotValid) {
  Texture t;
  t.width = t.height = 2;
  // Four bytes are one pixel, but 2x2 pixels of RGBA need sixteen.
  t.painter = [](std::vector<uint8_t>& rgba) { rgba.assign(4, 0); };
  EXPECT_FALSE(t.Valid());
}
}  // namespace
