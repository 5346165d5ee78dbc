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

namespace {
// Every marking: `band(points, width)` for each line along (x, z) points, `spot(centre,
// radius)` for each spot.
template <typename Band, typename Spot>
void EachMarking(Band band, Spot spot) {
  auto rect = [&](float x0, float z0, float x1, float z1) { band({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, {x0, z0}}, kLineWidth); };
  rect(-kHalfWidth, -kHalfLength, kHalfWidth, kHalfLength);
  band({{-kHalfWidth, 0}, {kHalfWidth, 0}}, kLineWidth);
  band(Arc({0, 0}, 20.0f, 0, 2 * kPi, 72), kLineWidth);
  spot(Vec2(0, 0), 0.7f);
  for (float s : {1.0f, -1.0f}) {
    const float line = s * kHalfLength;
    // Penalty area 88 x 36, goal area 40 x 12, spot 24 out, the arc outside the area.
    rect(-44.0f, line - s * 36.0f, 44.0f, line);
    rect(-20.0f, line - s * 12.0f, 20.0f, line);
    const Vec2 penaltySpot{0.0f, line - s * 24.0f};
    spot(penaltySpot, 0.6f);
    const float half = std::acos(12.0f / 20.0f);  // where the arc meets the area's edge
    const float towardCentre = s > 0 ? -kPi / 2 : kPi / 2;
    band(Arc(penaltySpot, 20.0f, towardCentre - half, towardCentre + half, 24), kLineWidth);
    for (float sx : {1.0f, -1.0f}) {
      const Vec2 corner{sx * kHalfWidth, line};
      // From the goal line's direction round a quarter turn to the touchline's, inside the pitch.
      const float a0 = sx > 0 ? kPi : 0.0f;
      const float a1 = a0 + (sx * s > 0 ? kPi / 2 : -kPi / 2);
      band(Arc(corner, 2.0f, a0, a1, 8), kLineWidth * 0.8f);
    }
  }
}
}  // namespace

MeshData Markings() {
  MeshData m;
  EachMarking([&](const std::vector<Vec2>& points, float width) { m.AddBand(points, width, kLineY, kWhite); },
              [&](Vec2 c, float r) { Disc(m, c, r, kLineY, kWhite); });
  return m;
}

MeshData MarkingCentreLines(float alpha) {
  MeshData m;
  m.lines = true;
  const Vec4 c{1.0f, 1.0f, 1.0f, alpha};
  // A little over the bands: far off, a line at their own height loses the depth test to
  // the grass; near, the lift stays inside a band's width on screen.
  const float y = kLineY + 0.1f;
  EachMarking(
      [&](const std::vector<Vec2>& points, float) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
          m.AddLine({points[i].x, y, points[i].y}, {points[i + 1].x, y, points[i + 1].y}, c);
      },
      [](Vec2, float) {});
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
// The near stand (x < 0) lies under the match camera, which looks over it from beyond its
// back: it rises gently and has no back wall, so it shows its crowd and never hides play.
constexpr float kNearRise = 0.8f;
// And it runs deeper, out to where the bottom of the camera's picture meets it.
constexpr int kNearRows = 24;
// Whether row r of the stand on side s has a run along the side (or across the end and
// round the corner).
bool HasRow(int r, float s, bool alongZ) { return r < (alongZ && s < 0 ? kNearRows : kRows); }
// Where an end stand's full height ends on the near side; round the near corners its rows
// keep the near stand's height, from here out to the back of the near stand, so the camera
// beyond it sees seats there and never the rows' ends or the ground between them.
constexpr float kNearEdge = -(kBoardX + kGap);
constexpr float kNearBack = kBoardX + kGap + kStep * kNearRows;
constexpr float kCornerFrom = -kNearBack + 0.8f;
constexpr float kCornerTo = kNearEdge - 0.8f;

// Half the length of the stand along side s: the near one runs on to the end stands' front
// rows, leaving no gap at its ends for the camera to look down into.
float SideHalfLength(float s) { return s < 0 ? kBoardZ + kGap : kBoardZ; }

// How high row r's step is, for the stand on side s (+-1) of the run along z or across.
float RowTop(int r, float s, bool alongZ) {
  return (alongZ && s < 0 ? kNearRise : kRise) * static_cast<float>(r + 1);
}
}  // namespace

MeshData Stands() {
  MeshData m;
  const Vec4 a{0.55f, 0.56f, 0.60f, 1}, b{0.48f, 0.49f, 0.53f, 1};
  const Vec4 seats[] = {{0.13f, 0.28f, 0.62f, 1}, {0.70f, 0.14f, 0.14f, 1}};
  // A box between two x, standing on the ground or on a step.
  auto across = [&](float x0, float x1, float y0, float y1, float z, float depth, const Vec4& c) {
    m.AddBox({(x0 + x1) / 2, (y0 + y1) / 2, z}, {x1 - x0, y1 - y0, depth}, c);
  };
  const float nearEdge = kNearEdge;
  for (int r = 0; r < kNearRows; ++r) {
    const float out = kGap + kStep * static_cast<float>(r) + kStep / 2;
    const Vec4& c = (r & 1) ? a : b;
    // A row of seats at the back of each step, behind the spectators' feet; blue, with a
    // band of red seats every fourth row.
    const Vec4& seat = seats[(r % 4) == 3 ? 1 : 0];
    const float seatOut = out + kStep / 2 - 0.45f;
    for (float s : {1.0f, -1.0f}) {
      const float side = RowTop(r, s, true), end = RowTop(r, s, false), low = RowTop(r, -1.0f, true);
      if (HasRow(r, s, true)) {
        const float length = 2 * SideHalfLength(s);
        m.AddBox({s * (kBoardX + out), side / 2, 0}, {kStep, side, length}, c);
        m.AddBox({s * (kBoardX + seatOut), side + 0.25f, 0}, {0.7f, 0.5f, length - 0.4f}, seat);
      }
      if (!HasRow(r, s, false)) continue;
      // The end stands run on round the corners, so the bowl is closed; round the near
      // corners at the near stand's height, out to its back.
      const float z = s * (kBoardZ + out), zSeat = s * (kBoardZ + seatOut), reach = kBoardX + out + kStep / 2;
      across(nearEdge, reach, 0.0f, end, z, kStep, c);
      across(-kNearBack, nearEdge, 0.0f, low, z, kStep, c);
      across(nearEdge, kBoardX + out, end, end + 0.5f, zSeat, 0.7f, seat);
      across(-kNearBack, nearEdge, low, low + 0.5f, zSeat, 0.7f, seat);
    }
  }
  // Around the pitch: a grass apron out to the stands, so no view looks into a pit. Only
  // the ring beyond the boards (under the pitch the grass hides it, and software GL would
  // still fill every pixel of it there), its top a little over the ground's concourse so
  // the two never fight. The concourse beyond the stands is the ground's.
  const Vec4 apron{0.17f, 0.40f, 0.19f, 1};
  const float ax = kBoardX + kGap + 1, az = kBoardZ + kGap + 1;
  for (float s : {1.0f, -1.0f}) {
    m.AddBox({s * (kBoardX + ax) / 2, -0.08f, 0}, {ax - kBoardX, 0.1f, 2 * az}, apron);
    m.AddBox({0, -0.08f, s * (kBoardZ + az) / 2}, {2 * kBoardX, 0.1f, az - kBoardZ}, apron);
  }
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
  // A back wall closes the far and end stands. The near stand ends in a rail at its top
  // row, with a deck behind it (lit from above, not a dark back face under the camera).
  const float back = kGap + kStep * kRows, wallH = kRise * kRows + 6.0f, nearBack = kNearBack - kBoardX;
  const Vec4 wall{0.30f, 0.32f, 0.40f, 1}, deck{0.50f, 0.50f, 0.53f, 1};
  const float nearTop = RowTop(kNearRows - 1, -1.0f, true), rail = nearTop + 1.1f, cornerRail = RowTop(kRows - 1, -1.0f, true) + 1.1f;
  m.AddBox({kBoardX + back + 1, wallH / 2, 0}, {2, wallH, 2 * (kBoardZ + back)}, wall);
  for (float s : {1.0f, -1.0f}) {
    across(nearEdge, kBoardX + back, 0.0f, wallH, s * (kBoardZ + back + 1), 2.0f, wall);
    across(-kNearBack, nearEdge, 0.0f, cornerRail, s * (kBoardZ + back + 0.2f), 0.4f, wall);
    // Behind the near corners the deck runs on at the rail's height, over the concourse.
    const float deckFrom = kBoardZ + back + 0.4f, deckTo = kBoardZ + back + 40.0f;
    across(-kNearBack, nearEdge, 0.0f, cornerRail, s * (deckFrom + deckTo) / 2, deckTo - deckFrom, deck);
  }
  m.AddBox({-(kBoardX + nearBack + 0.2f), rail / 2, 0}, {0.4f, rail, 2 * (kBoardZ + kGap)}, wall);
  across(-(kBoardX + nearBack + 40.0f), -(kBoardX + nearBack), 0.0f, nearTop, 0.0f, 2 * (kBoardZ + back + 40.0f), deck);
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
  for (int r = 0; r < kNearRows; r += everyOther ? 2 : 1) {
    const float out_ = kGap + kStep * static_cast<float>(r) + kStep / 2;
    for (float s : {1.0f, -1.0f}) {
      // A spectator faces the pitch: its quad's front looks along -z before the turn.
      const float side = RowTop(r, s, true), end = RowTop(r, s, false);
      if (HasRow(r, s, true))
        for (float z = -SideHalfLength(s) + 1; z < SideHalfLength(s) - 1; z += kSeat) seat({s * (kBoardX + out_), side, z}, s > 0 ? 90.0f : 270.0f);
      if (!HasRow(r, s, false)) continue;
      for (float x = -kBoardX + 1; x < kBoardX - 1; x += kSeat) seat({x, end, s * (kBoardZ + out_)}, s > 0 ? 0.0f : 180.0f);
      const float low = RowTop(r, -1.0f, true);
      for (float x = kCornerFrom; x < kCornerTo; x += kSeat) seat({x, low, s * (kBoardZ + out_)}, s > 0 ? 0.0f : 180.0f);
    }
  }
  return out;
}

namespace {
// Texels of one spectator's cell in the crowd picture (1.6 m wide, 2 m high).
constexpr int kCellW = CrowdRows::kCellW, kCellH = CrowdRows::kCellH;
constexpr float kSeat = 1.6f, kFigureH = 2.0f;

struct Seat {
  Vec3 colour;
  float lift = 0.0f;
  bool empty = false;
};
struct SeatRow {
  Vec3 start, along, toPitch;  // first seat's feet, one seat's step, the way it faces
  int level = 0;
  std::vector<Seat> seats;
};

// Row k of the picture is the k-th band of cells, seat i its i-th cell: each texel's share
// of the body and of the head (both upright boxes, x across from the cell's centre, y up
// from the feet). Texels beside a figure keep its colour with no cover, so filtering at a
// distance does not darken its edges.
// Paints the picture's texel rows [first, first + rows).
void PaintCrowd(const std::vector<SeatRow>& list, int width, int first, int rows, std::vector<uint8_t>& rgba) {
  const Vec3 skin{1.0f, 0.82f, 0.68f};
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(rows) * 4, 0);
  auto overlap = [](float a0, float a1, float b0, float b1) { return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0)); };
  const float tw = kSeat / kCellW, th = kFigureH / kCellH;
  for (size_t k = static_cast<size_t>(first / kCellH); k < list.size() && static_cast<int>(k) * kCellH < first + rows; ++k) {
    const SeatRow& row = list[k];
    for (size_t i = 0; i < row.seats.size(); ++i) {
      const Seat& seat = row.seats[i];
      for (int ty = 0; ty < kCellH; ++ty) {
        const int y = static_cast<int>(k) * kCellH + ty;
        if (y < first || y >= first + rows) continue;
        for (int tx = 0; tx < kCellW; ++tx) {
          const float x0 = static_cast<float>(tx) * tw - kSeat / 2, x1 = x0 + tw;
          const float y1 = kFigureH - static_cast<float>(ty) * th - seat.lift, y0 = y1 - th;
          const float body = seat.empty ? 0.0f : overlap(x0, x1, -0.55f, 0.55f) * overlap(y0, y1, 0.0f, 1.3f) / (tw * th);
          const float head = seat.empty ? 0.0f : overlap(x0, x1, -0.28f, 0.28f) * overlap(y0, y1, 1.35f, 1.9f) / (tw * th);
          const float cover = std::min(1.0f, body + head);
          Vec3 c = seat.empty ? Vec3(0.5f) : seat.colour;
          if (cover > 0.0f) c = (seat.colour * body + skin * seat.colour * head) / (body + head);
          c = glm::clamp(c, Vec3(0.0f), Vec3(1.0f));
          const size_t px = static_cast<size_t>(y - first) * static_cast<size_t>(width) + i * kCellW + static_cast<size_t>(tx);
          uint8_t* p = &rgba[px * 4];
          for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(c[ch] * 255.0f + 0.5f);
          p[3] = static_cast<uint8_t>(255.0f * cover + 0.5f);
        }
      }
    }
  }
}
}  // namespace

const CrowdRows& CrowdPictures() {
  static const CrowdRows rows = [] {
    CrowdRows out;
    const Vec3 palette[] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.25f, 0.8f}, {0.95f, 0.95f, 0.95f}, {0.1f, 0.1f, 0.12f},
                            {0.95f, 0.8f, 0.1f}, {0.2f, 0.6f, 0.3f}, {0.6f, 0.3f, 0.7f}, {0.9f, 0.5f, 0.2f}};
    // The rows in Crowd(false)'s order, so the seats and colours are the same.
    using Row = SeatRow;
    std::vector<Row> list;
    int n = 0;
    for (int r = 0; r < kNearRows; ++r) {
      const float out_ = kGap + kStep * static_cast<float>(r) + kStep / 2;
      for (float s : {1.0f, -1.0f}) {
        // Along the side, across the end, and round the near corner.
        for (int run = 0; run < 3; ++run) {
          Row row;
          row.level = r;
          const bool alongZ = run == 0, corner = run == 2;
          if (!HasRow(r, s, alongZ)) continue;
          const float y = corner ? RowTop(r, -1.0f, true) : RowTop(r, s, alongZ);
          float from = alongZ ? -SideHalfLength(s) + 1 : -kBoardX + 1, to = alongZ ? SideHalfLength(s) - 1 : kBoardX - 1;
          if (corner) from = kCornerFrom, to = kCornerTo;
          if (from >= to) continue;  // the first rows end before the corner
          row.start = alongZ ? Vec3(s * (kBoardX + out_), y, from) : Vec3(from, y, s * (kBoardZ + out_));
          row.along = alongZ ? Vec3(0, 0, kSeat) : Vec3(kSeat, 0, 0);
          row.toPitch = alongZ ? Vec3(-s, 0, 0) : Vec3(0, 0, -s);
          for (float a = from; a < to; a += kSeat) {
            const int i = n++;
            Seat seat;
            seat.empty = Hash(i * 7 + 3) < 0.12f;
            seat.colour = palette[static_cast<int>(Hash(i) * 7.99f)] * (0.8f + 0.3f * Hash(i + 99));
            seat.lift = 0.05f * Hash(i + 5);
            row.seats.push_back(seat);
          }
          list.push_back(std::move(row));
        }
      }
    }
    size_t most = 0;
    for (const Row& row : list) most = std::max(most, row.seats.size());
    Texture& pic = out.picture;
    pic.name = "crowd";
    pic.width = static_cast<int>(most) * kCellW;
    pic.height = static_cast<int>(list.size()) * kCellH;
    // Painted a band at a time when first drawn (and again if read after the renderer let it go).
    pic.bandPainter = [list, w = pic.width](int first, int count, std::vector<uint8_t>& rgba) {
      PaintCrowd(list, w, first, count, rgba);
    };
    for (size_t k = 0; k < list.size(); ++k) {
      const Row& row = list[k];
      // The row's quad: one cell per seat, centred on the seats, feet on the step.
      for (MeshData* m : {&out.mesh, &out.halfMesh}) {
        if (m == &out.halfMesh && (row.level & 1)) continue;
        const Vec3 dir = glm::normalize(row.along);
        const Vec3 a = row.start - dir * (kSeat / 2);
        const Vec3 b = a + row.along * static_cast<float>(row.seats.size());
        const Vec3 up(0, kFigureH, 0);
        const float u1 = static_cast<float>(row.seats.size() * kCellW) / static_cast<float>(pic.width);
        const float vTop = static_cast<float>(k * kCellH) / static_cast<float>(pic.height);
        const float vBottom = static_cast<float>((k + 1) * kCellH) / static_cast<float>(pic.height);
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const Vec4 white(1.0f);
        m->vertices.push_back({a, row.toPitch, white, {0.0f, vBottom}});
        m->vertices.push_back({b, row.toPitch, white, {u1, vBottom}});
        m->vertices.push_back({b + up, row.toPitch, white, {u1, vTop}});
        m->vertices.push_back({a + up, row.toPitch, white, {0.0f, vTop}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
    return out;
  }();
  return rows;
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
