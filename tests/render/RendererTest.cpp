// The renderer drawn straight, in a hidden window: the ground's shadows drawn through boxes
// round the casters look as the per-pixel ones do, and the edge filter of the highest
// quality smooths a slanted edge while flat areas keep their exact colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestSupport.h"

namespace {
constexpr int kW = 320, kH = 180;

struct Picture {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  const unsigned char* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
};

class RendererTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!opened_) GTEST_SKIP() << "no display with GL 3.3 (the suite runs under xvfb-run)";
  }
  void TearDown() override {
    Renderer::ForceQuality(-1);
    EngineTest::TearDown();
  }
  static void SetUpTestSuite() {
    opened_ = OpenHiddenGlWindow(kW, kH);
  }
  static void TearDownTestSuite() {
    if (!opened_) return;
    Renderer::Shutdown();
    Window::Close();
    opened_ = false;
  }
  // One frame of `draw` from a camera at `eye` looking at the origin, read back.
  template <typename F>
  static Picture Frame(const Vec3& eye, F&& draw) {
    RenderView v;
    v.eye = eye;
    v.view = glm::lookAtLH(eye, Vec3(0.0f), math::kUp);
    v.projection = PerspectiveProjection(40.0f, static_cast<float>(kW) / kH, 1.0f, 500.0f);
    Renderer::SetSun({0.35f, -0.85f, 0.40f}, {1.0f, 0.96f, 0.88f}, 0.55f);
    Renderer::SetShadowArea({0.0f, 0.0f, 0.0f}, 40.0f);
    Renderer::BeginFrame(v, Window::PixelWidth(), Window::PixelHeight());
    draw();
    Renderer::EndFrame();
    Picture p;
    EXPECT_TRUE(Window::ReadPixels(p.rgba, p.w, p.h));
    Window::Present();
    return p;
  }
  static inline bool opened_ = false;
};

int MostApart(const Picture& a, const Picture& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
  return most;
}

TEST_F(RendererTest, GroundShadowsThroughBoxesLookLikeShadowsLookedUpPerPixel) {
  // Grass, a white line on it, and casters: two boxes far apart in one mesh (a goal at
  // each end) and a row of instanced posts.
  MeshData ground, line, frames, post;
  ground.AddQuad({-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}, math::kUp, {0.3f, 0.62f, 0.24f, 1});
  line.AddBand({{-30, 4}, {30, 4}}, 0.6f, 0.03f, {0.5f, 0.5f, 0.5f, 1});
  frames.AddBox({-12, 1.5f, -6}, {1, 3, 1}, {0.9f, 0.9f, 0.9f, 1});
  frames.AddBox({12, 1.5f, -6}, {4, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
  post.AddBox({0, 1, 0}, {0.5f, 2, 0.5f}, {0.8f, 0.2f, 0.2f, 1});
  ASSERT_EQ(frames.boxes.size(), 2u);
  Mesh g = Renderer::Upload(ground), l = Renderer::Upload(line), f = Renderer::Upload(frames), p = Renderer::Upload(post);
  ASSERT_EQ(f.parts.size(), 2u) << "a mesh of boxes keeps them";
  ASSERT_EQ(g.parts.size(), 1u) << "any other mesh has one box round it";
  std::vector<Instance> posts;
  for (int i = -3; i <= 3; ++i) posts.push_back({glm::translate(Mat4(1.0f), Vec3(6.0f * i, 0, 8)), Vec4(1.0f)});

  for (int quality : {0, 1, 2}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    Renderer::ForceQuality(quality);
    Picture pictures[2];
    for (bool boxes : {false, true}) {
      DrawFlags flat{false, true, false, false};
      flat.ground = boxes;
      pictures[boxes] = Frame({-10, 35, -45}, [&] {
        Renderer::Draw(f, Instance{});
        Renderer::Draw(p, posts.data(), static_cast<int>(posts.size()));
        Renderer::Draw(l, Instance{}, flat);
        Renderer::Draw(g, Instance{}, flat);
      });
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    // The shadows are there: many grass pixels well darker than grass in the sun.
    int sunGreen = 0, shaded = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) sunGreen = std::max(sunGreen, static_cast<int>(pictures[0].At(x, y)[1]));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const unsigned char* c = pictures[0].At(x, y);
        shaded += c[1] > c[0] && c[1] > c[2] && c[1] < sunGreen * 6 / 10;
      }
    EXPECT_GT(shaded, 150) << "no shadow to compare";
    EXPECT_LE(MostApart(pictures[0], pictures[1]), 6);
  }
  for (Mesh* m : {&g, &l, &f, &p}) Renderer::Release(*m);
}

TEST_F(RendererTest, TheEdgeFilterSmoothsASlantedEdgeAndLeavesFlatColoursAlone) {
  ASSERT_TRUE(Renderer::QualitySettings(2).edgeFilter);
  ASSERT_EQ(Renderer::QualitySettings(2).samples, 0) << "the filter replaces samples";
  MeshData quad;
  quad.AddQuad({-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}, math::kUp, {1, 1, 1, 1});
  Mesh m = Renderer::Upload(quad);
  // An unlit white square turned a little, on the dark sky seen from straight above.
  const Instance turned{glm::rotate(Mat4(1.0f), 0.2f, math::kUp), Vec4(1.0f)};
  const DrawFlags unlit{false, false, true, false};
  const auto draw = [&] { Renderer::Draw(m, turned, unlit); };
  Renderer::ForceQuality(2);
  const Picture filtered = Frame({0, 120, 0.01f}, draw);
  Renderer::Release(m);
  ASSERT_EQ(filtered.w, kW);

  // Inside the square every pixel is still exactly white.
  for (int y = kH / 2 - 10; y < kH / 2 + 10; ++y)
    for (int x = kW / 2 - 10; x < kW / 2 + 10; ++x) ASSERT_EQ(filtered.At(x, y)[0], 255) << x << "," << y;
  // Along its slanted left edge, most rows pass through shades between white and the sky.
  int rows = 0, smoothed = 0;
  for (int y = kH / 2 - 40; y < kH / 2 + 40; ++y) {
    int x = 0;
    while (x < kW / 2 && filtered.At(x, y)[0] < 250) ++x;  // the first white pixel from the left
    if (x == 0 || x >= kW / 2) continue;
    ++rows;
    const int sky = filtered.At(x - 3, y)[0], before = filtered.At(x - 1, y)[0];
    smoothed += before > sky + 20 && before < 245;
  }
  ASSERT_GT(rows, 60);
  EXPECT_GT(smoothed, rows / 2);
}
}  // namespace
