// Pictures with a painter get their pixels when first asked for them, once.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace {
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
  const Picture& seen = p;
  ASSERT_EQ(seen.Pixels().size(), 8u);
  EXPECT_EQ(seen.Pixels()[5], 6);
  EXPECT_EQ(calls, 1) << "painted once however often it is read";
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

TEST(PaintedLater, ATextureWhosePainterFillsTooLittleIsNotValid) {
  Texture t;
  t.width = t.height = 2;
  t.painter = [](std::vector<uint8_t>& rgba) { rgba.assign(4, 0); };
  EXPECT_FALSE(t.Valid());
}
}  // namespace
