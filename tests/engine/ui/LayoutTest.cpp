// The reference canvas and widget placement.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks the arithmetic that turns a screen size into a canvas, a canvas into widget rectangles,
// and a world position into a map point. CanvasScale and CanvasSize come first, since
// RectTransform resolves against the resulting canvas and CollectVisible walks a node tree with
// those rectangles. The minimap and frame-time tests stand alone and need no scene.
TEST(CanvasScale, FitsTheReferenceAndGivesExtraLengthToTheCanvas) {
  struct Case {
    float w, h, scale, canvasW, canvasH;
  } cases[] = {
      {1920, 1080, 1.0f, 1920, 1080},
      {1280, 720, 2.0f / 3.0f, 1920, 1080},
      {2560, 1080, 1.0f, 2560, 1080},         // wide: the canvas is wider
      {1080, 1080, 0.5625f, 1920, 1920},      // square: the canvas is taller
      {0, 0, 1.0f, 1920, 1080},               // no screen yet
  };
  // The smaller of the width and height ratios is the scale. For 1080x1080 they are 1080/1920 =
  // 0.5625 and 1, so the canvas is 1080/0.5625 = 1920 each way. A 0x0 screen falls back to scale
  // 1.
  for (const auto& c : cases) {
    EXPECT_NEAR(ui::CanvasScale(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h;
    const Vec2 s = ui::CanvasSize(c.w, c.h);
    EXPECT_NEAR(s.x, c.canvasW, 0.01f);
    EXPECT_NEAR(s.y, c.canvasH, 0.01f);
  }
}

TEST(RectTransform, AnchorsPivotAndStretch) {
  const UiRect canvas{0, 0, 2560, 1080};
  RectTransform rt;
  rt.Place({1, 1}, {-170, -170}, {230, 230});
  rt.pivot = {0.5f, 0.5f};
  UiRect r = rt.Resolve(canvas);  // centred 170 in from the bottom-right corner
  EXPECT_FLOAT_EQ(r.Center().x, 2560 - 170);
  EXPECT_FLOAT_EQ(r.Center().y, 1080 - 170);
  // The anchor lies at 2560 * 0.5 = 1280 and the offset moves the pivot to 1000. Pivot y is 0, so
  // 14 is the top edge.
  rt.Place({0.5f, 0}, {-280, 14}, {420, 48}, {1, 0});  // right edge at the pivot
  r = rt.Resolve(canvas);
  EXPECT_FLOAT_EQ(r.x + r.w, 1280 - 280);
  EXPECT_FLOAT_EQ(r.y, 14);
  // An inset of 10 on each side turns 400x300 into 380x280, shifted from the parent's own origin
  // of (100, 50).
  rt.Stretch(10);
  r = rt.Resolve({100, 50, 400, 300});
  EXPECT_FLOAT_EQ(r.x, 110);
  EXPECT_FLOAT_EQ(r.y, 60);
  EXPECT_FLOAT_EQ(r.w, 380);
  EXPECT_FLOAT_EQ(r.h, 280);
  // The left and top edges belong to the rectangle.
  EXPECT_TRUE(r.Contains({110, 60}));
  EXPECT_FALSE(r.Contains({109, 60}));
}

class CanvasTree : public EngineTest {};

TEST_F(CanvasTree, OnlyActiveNodesOfEnabledCanvasesInTreeOrder) {
  Node *root = nullptr, *panel = nullptr, *button = nullptr, *hidden = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    root = s.CreateNode("Canvas");
    root->AddComponent<Canvas>();
    panel = s.CreateNode("Panel", root);
    panel->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {800, 600});
    button = s.CreateNode("Button", panel);
    button->AddComponent<RectTransform>()->Place({0, 0}, {10, 10}, {100, 50});
    hidden = s.CreateNode("Hidden", root);
    hidden->SetActive(false);
    // This node has no canvas above it, so together with the inactive one it leaves three of the
    // five nodes to collect.
    s.CreateNode("NotUi");
  });
  std::vector<UiItem> items;
  ui::CollectVisible({1920, 1080}, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].node, root);
  EXPECT_EQ(items[1].node, panel);
  EXPECT_EQ(items[2].node, button);
  // The panel's left edge is at 960 - 400 = 560, and the button's offset of 10 brings it to 570.
  EXPECT_FLOAT_EQ(items[2].rect.x, 960 - 400 + 10);  // inside its parent
  UiRect r;
  ASSERT_TRUE(ui::RectOf(button, {1920, 1080}, r));
  EXPECT_FLOAT_EQ(r.y, 540 - 300 + 10);
  root->SetActive(false);
  // The list still holds three items here, so CollectVisible must clear it before filling it.
  ui::CollectVisible({1920, 1080}, items);
  EXPECT_TRUE(items.empty());
}

TEST(MiniMap, AreaCornersLandOnTheMapCorners) {
  MiniMap m;
  m.worldMin = {-72, -122};
  m.worldMax = {72, 122};
  const Vec2 a = m.MapPoint({-72, 0, -122}), b = m.MapPoint({72, 0, 122}), c = m.MapPoint({0, 0, 0});
  EXPECT_EQ(a, Vec2(0, 0));
  EXPECT_EQ(b, Vec2(1, 1));
  EXPECT_EQ(c, Vec2(0.5f, 0.5f));
  // World x runs along the map's y: 500 is past 72 and gives 1, while z = 0 would have given 0.5.
  EXPECT_EQ(m.MapPoint({500, 0, 0}).y, 1.0f);  // outside the area: held at the edge
}

TEST(FrameRate, FormatsMillisecondsAndRoundedFps) {
  EXPECT_EQ(ui::FormatFrameRate(1000.0f / 60.0f), "16.7 ms (60 fps)");
  EXPECT_EQ(ui::FormatFrameRate(4.0f), "4.0 ms (250 fps)");
  // A frame time of zero prints 0 fps instead of dividing by it.
  EXPECT_EQ(ui::FormatFrameRate(0.0f), "0.0 ms (0 fps)");
  ui::FrameTimer t;
  for (int i = 0; i < 60; ++i) t.Add(0.02f);
  EXPECT_NEAR(t.Milliseconds(), 20.0f, 0.01f);
}
}  // namespace
