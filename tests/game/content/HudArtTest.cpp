// The result page's pictures are painted by the game: a trophy, a handshake and a rain
// cloud, each a real picture (not a flat square) and each its own.
#include <gtest/gtest.h>

#include <set>

#include "game/content/HudArt.h"
#include "game/content/MatchArt.h"

namespace {
struct Look {
  double opaque = 0.0;  // share of pixels drawn
  int colours = 0;      // distinct colours among them (coarsely)
  double goldish = 0.0, bluish = 0.0, skin = 0.0;
};

Look LookAt(const Sprite& s) {
  Look l;
  std::set<int> colours;
  const size_t n = static_cast<size_t>(s.width * s.height);
  for (size_t i = 0; i < n; ++i) {
    const std::vector<uint8_t>& px = s.Pixels();
    const uint8_t r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2], a = px[i * 4 + 3];
    if (a < 128) continue;
    l.opaque += 1.0 / static_cast<double>(n);
    colours.insert((r / 32) * 64 + (g / 32) * 8 + b / 32);
    if (r > 200 && g > 140 && b < 100) l.goldish += 1.0 / static_cast<double>(n);
    if (b > 180 && r < 140) l.bluish += 1.0 / static_cast<double>(n);
    if (r > 160 && g > 100 && g < 200 && b > 60 && b < 170 && r > g) l.skin += 1.0 / static_cast<double>(n);
  }
  l.colours = static_cast<int>(colours.size());
  return l;
}

TEST(ResultPictures, ATrophyAHandshakeAndARainCloud) {
  const Sprite& win = art::WinPicture();
  const Sprite& tie = art::TiePicture();
  const Sprite& loss = art::LossPicture();
  for (const Sprite* s : {&win, &tie, &loss}) {
    SCOPED_TRACE(s->name);
    ASSERT_EQ(s->width, 256);
    ASSERT_EQ(s->Pixels().size(), static_cast<size_t>(256 * 256 * 4));
    const Look l = LookAt(*s);
    EXPECT_GT(l.opaque, 0.12) << "something is drawn";
    EXPECT_LT(l.opaque, 0.8) << "a shape on a clear ground, not a square";
    EXPECT_GE(l.colours, 6) << "shaded, not flat";
  }
  EXPECT_NE(win.Pixels(), tie.Pixels());
  EXPECT_NE(tie.Pixels(), loss.Pixels());
  // What each one is made of: gold for the cup, skin for the hands, blue drops of rain.
  EXPECT_GT(LookAt(win).goldish, 0.1);
  EXPECT_GT(LookAt(tie).skin, 0.05);
  EXPECT_GT(LookAt(loss).bluish, 0.005);
  EXPECT_LT(LookAt(loss).goldish, 0.01);
  EXPECT_EQ(&art::ResultPicture(art::Result::Win), &win) << "made once";
}

TEST(ResultPictures, ABadgeIsPaintedWhenFirstDrawnNotWhenMade) {
  const Sprite& badge = art::TeamBadge("A Team Nobody Else Asks For");
  EXPECT_EQ(badge.width, 128);
  EXPECT_TRUE(badge.rgba.empty()) << "no pixels before anything draws it";
  ASSERT_EQ(badge.Pixels().size(), static_cast<size_t>(128 * 128 * 4));
  EXPECT_GT(LookAt(badge).opaque, 0.3) << "a shield";
}
}  // namespace
