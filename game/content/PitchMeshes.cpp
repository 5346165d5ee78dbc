#include "game/content/PitchMeshes.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "game/model/Match.h"
#include "game/model/MatchLayout.h"

namespace pitchmesh {
namespace {
constexpr float kHalfWidth = layout::kSideLineX;
constexpr float kHalfLength = layout::kGoalLineZ;
constexpr float kBoardX = layout::kBoardX;
constexpr float kBoardZ = layout::kBoardZ;
constexpr float kLineWidth = 0.6f;
constexpr float kLineY = 0.03f;
constexpr float kPi = 3.14159265f;
const Vec4 kWhite{0.96f, 0.96f, 0.96f, 1.0f};

std::vector<Vec2> Arc(Vec2 c, float r, float from, float to, int segments) {
  std::vector<Vec2> p;
  for (int i = 0; i <= segments; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
  }
  return p;
}

void Rect(MeshData& m, float x0, float z0, float x1, float z1) {
  m.AddBand({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, {x0, z0}}, kLineWidth, kLineY, kWhite);
}

void Disc(MeshData& m, Vec2 c, float r, float y, const Vec4& color) {
  constexpr int n = 16;
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    m.AddTriangle({c.x, y, c.y}, {c.x + r * std::cos(a0), y, c.y + r * std::sin(a0)},
                  {c.x + r * std::cos(a1), y, c.y + r * std::sin(a1)}, math::kUp, color);
  }
}

// A cheap repeatable hash for colours and spacing of the crowd.
float Hash(int i) {
  unsigned x = static_cast<unsigned>(i) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return static_cast<float>(x & 0xffffu) / 65535.0f;
}
}  // namespace

MeshData Ground() {
  MeshData m;
  const Vec4 light{0.30f, 0.62f, 0.24f, 1.0f}, dark{0.25f, 0.54f, 0.20f, 1.0f};
  // Twenty stripes across the length, running on past the goal lines to the boards.
  constexpr int kStripes = 20;
  const float step = 2 * kHalfLength / kStripes;
  for (int i = -1; i <= kStripes; ++i) {
    float z0 = -kHalfLength + step * static_cast<float>(i), z1 = z0 + step;
    z0 = std::max(z0, -kBoardZ), z1 = std::min(z1, kBoardZ);
    const Vec4& c = (i & 1) ? dark : light;
    m.AddQuad({-kBoardX, 0, z0}, {kBoardX, 0, z0}, {kBoardX, 0, z1}, {-kBoardX, 0, z1}, math::kUp, c);
  }
  // Concourse beyond the boards, just below the grass so the two never fight.
  const Vec4 concrete{0.42f, 0.42f, 0.44f, 1.0f};
  const float big = 600.0f, y = -0.05f;
  m.AddQuad({-big, y, -big}, {big, y, -big}, {big, y, -kBoardZ}, {-big, y, -kBoardZ}, math::kUp, concrete);
  m.AddQuad({-big, y, kBoardZ}, {big, y, kBoardZ}, {big, y, big}, {-big, y, big}, math::kUp, concrete);
  m.AddQuad({-big, y, -kBoardZ}, {-kBoardX, y, -kBoardZ}, {-kBoardX, y, kBoardZ}, {-big, y, kBoardZ}, math::kUp, concrete);
  m.AddQuad({kBoardX, y, -kBoardZ}, {big, y, -kBoardZ}, {big, y, kBoardZ}, {kBoardX, y, kBoardZ}, math::kUp, concrete);
  return m;
}

MeshData Markings() {
  MeshData m;
  Rect(m, -kHalfWidth, -kHalfLength, kHalfWidth, kHalfLength);
  m.AddBand({{-kHalfWidth, 0}, {kHalfWidth, 0}}, kLineWidth, kLineY, kWhite);
  m.AddBand(Arc({0, 0}, 20.0f, 0, 2 * kPi, 72), kLineWidth, kLineY, kWhite);
  Disc(m, {0, 0}, 0.7f, kLineY, kWhite);
  for (float s : {1.0f, -1.0f}) {
    const float line = s * kHalfLength;
    // Penalty area 88 x 36, goal area 40 x 12, spot 24 out, the arc outside the area.
    Rect(m, -44.0f, line - s * 36.0f, 44.0f, line);
    Rect(m, -20.0f, line - s * 12.0f, 20.0f, line);
    const Vec2 spot{0.0f, line - s * 24.0f};
    Disc(m, spot, 0.6f, kLineY, kWhite);
    const float half = std::acos(12.0f / 20.0f);  // where the arc meets the area's edge
    const float towardCentre = s > 0 ? -kPi / 2 : kPi / 2;
    m.AddBand(Arc(spot, 20.0f, towardCentre - half, towardCentre + half, 24), kLineWidth, kLineY, kWhite);
    for (float sx : {1.0f, -1.0f}) {
      const Vec2 corner{sx * kHalfWidth, line};
      // From the goal line's direction round a quarter turn to the touchline's, inside the pitch.
      const float a0 = sx > 0 ? kPi : 0.0f;
      const float a1 = a0 + (sx * s > 0 ? kPi / 2 : -kPi / 2);
      m.AddBand(Arc(corner, 2.0f, a0, a1, 8), kLineWidth * 0.8f, kLineY, kWhite);
    }
  }
  return m;
}

MeshData GoalFrames() {
  MeshData m;
  const float w = layout::kGoalHalfWidth, h = layout::kGoalHeight, d = layout::kNetDepth, t = 0.5f;
  const Vec4 frame{0.97f, 0.97f, 0.97f, 1.0f}, back{0.8f, 0.8f, 0.82f, 1.0f};
  for (float s : {1.0f, -1.0f}) {
    const float line = s * layout::kGoalLineZ;
    for (float sx : {1.0f, -1.0f}) {
      m.AddBox({sx * (w + t / 2), h / 2 + t / 4, line}, {t, h + t / 2, t}, frame);
      // Back stanchions and the ground frame that holds the net.
      m.AddBox({sx * (w + t / 2), h / 2, line + s * d}, {0.2f, h, 0.2f}, back);
      m.AddBox({sx * (w + t / 2), 0.1f, line + s * d / 2}, {0.2f, 0.2f, d}, back);
      m.AddBox({sx * (w + t / 2), h, line + s * d / 2}, {0.15f, 0.15f, d}, back);
    }
    m.AddBox({0, h + t / 2, line}, {2 * w + 2 * t, t, t}, frame);
    m.AddBox({0, h, line + s * d}, {2 * w + t, 0.15f, 0.15f}, back);
    m.AddBox({0, 0.1f, line + s * d}, {2 * w + t, 0.2f, 0.2f}, back);
  }
  return m;
}

MeshData Nets() {
  MeshData m;
  m.lines = true;
  const float w = layout::kGoalHalfWidth, h = layout::kGoalHeight, d = layout::kNetDepth;
  const Vec4 c{1.0f, 1.0f, 1.0f, 0.55f};
  constexpr float mesh = 0.75f;
  for (float s : {1.0f, -1.0f}) {
    const float line = s * layout::kGoalLineZ, backZ = line + s * d;
    for (float x = -w; x <= w + 1e-3f; x += mesh) {
      m.AddLine({x, 0, backZ}, {x, h, backZ}, c);        // back, vertical
      m.AddLine({x, h, line}, {x, h, backZ}, c);         // roof, along z
    }
    for (float y = 0; y <= h + 1e-3f; y += mesh) m.AddLine({-w, y, backZ}, {w, y, backZ}, c);
    for (float z = 0; z <= d + 1e-3f; z += mesh) m.AddLine({-w, h, line + s * z}, {w, h, line + s * z}, c);
    for (float sx : {1.0f, -1.0f}) {
      const float x = sx * w;
      for (float z = 0; z <= d + 1e-3f; z += mesh) m.AddLine({x, 0, line + s * z}, {x, h, line + s * z}, c);
      for (float y = 0; y <= h + 1e-3f; y += mesh) m.AddLine({x, y, line}, {x, y, backZ}, c);
    }
  }
  return m;
}

MeshData Boards() {
  MeshData m;
  const Vec4 ads[] = {{0.85f, 0.12f, 0.12f, 1}, {0.12f, 0.30f, 0.80f, 1}, {0.95f, 0.80f, 0.10f, 1},
                      {0.95f, 0.95f, 0.95f, 1}, {0.10f, 0.60f, 0.30f, 1}, {0.95f, 0.45f, 0.05f, 1}};
  constexpr float kPanel = 12.0f, kHeight = 2.4f, kThick = 0.4f;
  int k = 0;
  auto run = [&](bool alongZ, float fixed, float from, float to) {
    for (float a = from; a < to - 1e-3f; a += kPanel) {
      const float b = std::min(a + kPanel, to), mid = (a + b) / 2, len = b - a;
      const Vec4& c = ads[k++ % 6];
      if (alongZ) {
        m.AddBox({fixed, kHeight / 2, mid}, {kThick, kHeight, len}, c);
        m.AddBox({fixed, kHeight * 0.5f, mid}, {kThick + 0.02f, kHeight * 0.25f, len * 0.6f}, c * 0.55f + Vec4(0.45f));
      } else {
        m.AddBox({mid, kHeight / 2, fixed}, {len, kHeight, kThick}, c);
        m.AddBox({mid, kHeight * 0.5f, fixed}, {len * 0.6f, kHeight * 0.25f, kThick + 0.02f}, c * 0.55f + Vec4(0.45f));
      }
    }
  };
  run(true, -kBoardX, -kBoardZ, kBoardZ);
  run(true, kBoardX, -kBoardZ, kBoardZ);
  run(false, -kBoardZ, -kBoardX, kBoardX);
  run(false, kBoardZ, -kBoardX, kBoardX);
  return m;
}

namespace {
constexpr int kRows = 16;
constexpr float kStep = 2.5f, kRise = 1.5f, kGap = 5.0f;
}  // namespace

MeshData Stands() {
  MeshData m;
  const Vec4 a{0.55f, 0.56f, 0.60f, 1}, b{0.48f, 0.49f, 0.53f, 1};
  for (int r = 0; r < kRows; ++r) {
    const float out = kGap + kStep * static_cast<float>(r) + kStep / 2, top = kRise * static_cast<float>(r + 1);
    const Vec4& c = (r & 1) ? a : b;
    for (float s : {1.0f, -1.0f}) {
      m.AddBox({s * (kBoardX + out), top / 2, 0}, {kStep, top, 2 * kBoardZ}, c);
      // The end stands run on round the corners, so the bowl is closed.
      m.AddBox({0, top / 2, s * (kBoardZ + out)}, {2 * (kBoardX + out + kStep / 2), top, kStep}, c);
    }
  }
  // Around the pitch: a grass apron out to the stands, so no view looks into a pit.
  m.AddBox({0, -0.1f, 0}, {2 * (kBoardX + kGap + 1), 0.1f, 2 * (kBoardZ + kGap + 1)}, {0.17f, 0.40f, 0.19f, 1});
  // And a concourse beyond the stands, so the ground never ends in the dark.
  m.AddBox({0, -0.3f, 0}, {2 * (kBoardX + 140), 0.2f, 2 * (kBoardZ + 140)}, {0.42f, 0.43f, 0.46f, 1});
  // The dug-outs on the near side, either side of the halfway line: a bench under a
  // roof with a back and two ends.
  const Vec4 shell{0.12f, 0.20f, 0.45f, 1}, bench{0.85f, 0.85f, 0.88f, 1}, roof{0.75f, 0.80f, 0.88f, 1};
  for (float z : {-22.0f, 22.0f}) {
    const float x = -kBoardX - 3.0f;
    m.AddBox({x - 1.4f, 1.4f, z}, {0.3f, 2.8f, 12.0f}, shell);                    // back
    m.AddBox({x, 2.9f, z}, {3.2f, 0.2f, 12.4f}, roof);                              // roof
    for (float e : {-6.0f, 6.0f}) m.AddBox({x, 1.4f, z + e}, {3.0f, 2.8f, 0.3f}, shell);  // ends
    m.AddBox({x - 0.6f, 0.5f, z}, {1.2f, 0.2f, 11.0f}, bench);                      // bench
  }
  // A back wall closes each stand.
  const float back = kGap + kStep * kRows, wallH = kRise * kRows + 6.0f;
  const Vec4 wall{0.30f, 0.32f, 0.40f, 1};
  for (float s : {1.0f, -1.0f}) {
    m.AddBox({s * (kBoardX + back + 1), wallH / 2, 0}, {2, wallH, 2 * (kBoardZ + back)}, wall);
    m.AddBox({0, wallH / 2, s * (kBoardZ + back + 1)}, {2 * (kBoardX + back), wallH, 2}, wall);
  }
  return m;
}

MeshData Spectator() {
  MeshData m;
  const Vec4 white{1, 1, 1, 1}, skin{1.0f, 0.82f, 0.68f, 1};
  m.AddQuad({-0.55f, 0, 0}, {0.55f, 0, 0}, {0.55f, 1.3f, 0}, {-0.55f, 1.3f, 0}, {0, 0, -1}, white);
  m.AddQuad({-0.28f, 1.35f, 0}, {0.28f, 1.35f, 0}, {0.28f, 1.9f, 0}, {-0.28f, 1.9f, 0}, {0, 0, -1}, skin);
  return m;
}

std::vector<Instance> Crowd(bool everyOther) {
  std::vector<Instance> out;
  const Vec3 palette[] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.25f, 0.8f}, {0.95f, 0.95f, 0.95f}, {0.1f, 0.1f, 0.12f},
                          {0.95f, 0.8f, 0.1f}, {0.2f, 0.6f, 0.3f}, {0.6f, 0.3f, 0.7f}, {0.9f, 0.5f, 0.2f}};
  int n = 0;
  auto seat = [&](const Vec3& at, float yaw) {
    const int i = n++;
    if (Hash(i * 7 + 3) < 0.12f) return;  // empty seats
    const Vec3 c = palette[static_cast<int>(Hash(i) * 7.99f)] * (0.8f + 0.3f * Hash(i + 99));
    Mat4 mtx = glm::translate(Mat4(1.0f), at + Vec3(0, 0.05f * Hash(i + 5), 0));
    mtx = mtx * glm::mat4_cast(math::AngleAxis(yaw, math::kUp));
    out.push_back({mtx, Vec4(c, 1.0f)});
  };
  constexpr float kSeat = 1.6f;
  for (int r = 0; r < kRows; r += everyOther ? 2 : 1) {
    const float out_ = kGap + kStep * static_cast<float>(r) + kStep / 2, y = kRise * static_cast<float>(r + 1);
    for (float s : {1.0f, -1.0f}) {
      // A spectator faces the pitch: its quad's front looks along -z before the turn.
      for (float z = -kBoardZ + 1; z < kBoardZ - 1; z += kSeat) seat({s * (kBoardX + out_), y, z}, s > 0 ? 90.0f : 270.0f);
      for (float x = -kBoardX + 1; x < kBoardX - 1; x += kSeat) seat({x, y, s * (kBoardZ + out_)}, s > 0 ? 0.0f : 180.0f);
    }
  }
  return out;
}

MeshData Ring(float inner, float outer, const Vec4& color) {
  MeshData m;
  constexpr int n = 40;
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    const Vec3 i0{inner * std::cos(a0), 0, inner * std::sin(a0)}, i1{inner * std::cos(a1), 0, inner * std::sin(a1)};
    const Vec3 o0{outer * std::cos(a0), 0, outer * std::sin(a0)}, o1{outer * std::cos(a1), 0, outer * std::sin(a1)};
    m.AddQuad(i0, o0, o1, i1, math::kUp, color);
  }
  return m;
}
}  // namespace pitchmesh
