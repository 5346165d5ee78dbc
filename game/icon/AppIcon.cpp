/*
 * Draws a football on a striped pitch as an RGBA image computed entirely from formulas. Draw takes
 * 16 samples a pixel; Sample gives the colour at one point of the unit square, with the shape
 * tests deciding what lies there. Later layers overwrite earlier ones, so the order of tests in
 * Sample is the drawing order.
 */
#include "game/icon/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app_icon {
namespace {
struct Rgba {
  float r, g, b, a;
};

constexpr float kPi = 3.14159265358979f;

// Distance-based tests in a unit square (0..1, y down).
bool InRoundedSquare(float x, float y) {
  constexpr float m = 0.04f, r = 0.18f;
  // The nearest point of the inner square, 0.22 to 0.78. Along a straight edge the distance runs
  // along one axis; at a corner it traces the arc.
  const float cx = std::clamp(x, m + r, 1.0f - m - r), cy = std::clamp(y, m + r, 1.0f - m - r);
  return x >= m && x <= 1.0f - m && y >= m && y <= 1.0f - m && std::hypot(x - cx, y - cy) <= r;
}

// Inside the regular pentagon of circumradius `r` around (cx, cy), turned by `turn`.
bool InPentagon(float x, float y, float cx, float cy, float r, float turn) {
  // Distance from the centre to a side. A point is inside when it lies no further than this along
  // all five side normals.
  const float apothem = r * std::cos(kPi / 5.0f);
  for (int k = 0; k < 5; ++k) {
    // The half step points at the middle of a side, so `turn` itself points at a corner.
    const float a = turn + (2.0f * kPi * (static_cast<float>(k) + 0.5f)) / 5.0f;
    if ((x - cx) * std::cos(a) + (y - cy) * std::sin(a) > apothem) return false;
  }
  return true;
}

Rgba Sample(float x, float y) {
  const Rgba clear{0, 0, 0, 0};
  if (!InRoundedSquare(x, y)) return clear;
  // Mown stripes across the pitch, and a touch line near the bottom.
  const bool stripe = static_cast<int>(std::floor(y * 6.0f)) % 2 == 0;
  Rgba c = stripe ? Rgba{0.16f, 0.55f, 0.22f, 1} : Rgba{0.12f, 0.46f, 0.18f, 1};
  if (std::fabs(y - 0.86f) < 0.018f && x > 0.1f && x < 0.9f) c = {0.93f, 0.96f, 0.93f, 1};
  // The ball's shadow, then the ball.
  const float bx = 0.5f, by = 0.47f, br = 0.33f;
  // Dividing by 0.25 flattens the circle to an ellipse of half-width 0.264 and half-height 0.066.
  if (std::hypot((x - bx) / 1.0f, (y - 0.83f) / 0.25f) < br * 0.8f) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1};
  const float d = std::hypot(x - bx, y - by);
  if (d > br) return c;
  if (d > br - 0.025f) return {0.08f, 0.08f, 0.1f, 1};  // outline
  // With y down, this points a corner straight up.
  const float turn = -kPi / 2.0f;
  bool black = InPentagon(x, y, bx, by, br * 0.36f, turn);
  for (int k = 0; k < 5 && !black; ++k) {
    const float a = turn + 2.0f * kPi * (static_cast<float>(k) + 0.5f) / 5.0f;
    // Centred almost on the rim: the outer part is cut off by the distance tests above, and a flat
    // side faces the middle pentagon.
    black = InPentagon(x, y, bx + std::cos(a) * br * 0.98f, by + std::sin(a) * br * 0.98f, br * 0.3f, turn + kPi / 5.0f);
  }
  if (black) return {0.08f, 0.08f, 0.1f, 1};
  // A little shading towards the lower right.
  const float light = 1.0f - 0.22f * std::clamp(((x - bx) + (y - by)) / (2.0f * br) + 0.3f, 0.0f, 1.0f);
  return {light, light, light * 1.02f > 1 ? 1 : light * 1.02f, 1};
}
}  // namespace

std::vector<uint8_t> Draw(int size) {
  // An unsupported size gives an empty vector, which callers must expect.
  if (size < 8 || size > 1024) return {};
  constexpr int kSub = 4;  // 4x4 samples a pixel: smooth edges at 16 px too
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float inv = 1.0f / static_cast<float>(size * kSub);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Rgba s = Sample((static_cast<float>(px * kSub + sx) + 0.5f) * inv,
                                (static_cast<float>(py * kSub + sy) + 0.5f) * inv);
          // Weighted by alpha so that clear samples do not darken the edge. With 8 of 16 samples
          // at red 0.16, the sum 1.28 divided by 8 gives back 0.16, and alpha becomes 0.5, stored
          // as 128.
          r += s.r * s.a;
          g += s.g * s.a;
          b += s.b * s.a;
          a += s.a;
        }
      uint8_t* p = out.data() + (static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4;
      const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      // A fully clear pixel has no weight to divide by and becomes zero.
      p[0] = byte(a > 0 ? r / a : 0);
      p[1] = byte(a > 0 ? g / a : 0);
      p[2] = byte(a > 0 ? b / a : 0);
      p[3] = byte(a / (kSub * kSub));
    }
  return out;
}
}  // namespace app_icon
