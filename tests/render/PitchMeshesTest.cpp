// The markings are where a real pitch has them, at this pitch's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/content/FootballerMesh.h"
#include "game/content/PitchMeshes.h"
#include "game/match/Camera_Script.h"
#include "game/model/MatchLayout.h"

namespace {
// Whether any triangle of the mesh covers the ground point (x, z).
bool Covers(const MeshData& m, float x, float z) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    auto side = [&](const Vec3& p, const Vec3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
    const bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

struct Spot {
  const char* what;
  float x, z;
  bool marked;
};

TEST(PitchMeshes, MarkingsLieWhereARealPitchHasThem) {
  const MeshData lines = pitchmesh::Markings();
  const Spot spots[] = {
      {"touchline", 72.0f, 40.0f, true},
      {"other touchline", -72.0f, -90.0f, true},
      {"goal line", 30.0f, 122.0f, true},
      {"halfway line", -50.0f, 0.0f, true},
      {"centre spot", 0.0f, 0.0f, true},
      {"centre circle", 0.0f, 20.0f, true},
      {"centre circle side", -20.0f, 0.0f, true},
      {"penalty area front", 30.0f, 86.0f, true},
      {"penalty area side", -44.0f, 100.0f, true},
      {"goal area front", 10.0f, -110.0f, true},
      {"goal area side", 20.0f, 116.0f, true},
      {"penalty spot", 0.0f, 98.0f, true},
      {"far penalty spot", 0.0f, -98.0f, true},
      {"penalty arc top", 0.0f, 78.0f, true},
      {"corner arc", 72.0f - 1.414f, 122.0f - 1.414f, true},
      {"open grass", 30.0f, 50.0f, false},
      {"inside the circle", 10.0f, 5.0f, false},
      {"arc inside the area is not drawn", 0.0f, 118.0f, false},
      {"between spot and area edge", 0.0f, 92.0f, false},
      {"beyond the touchline", 76.0f, 0.0f, false},
  };
  for (const Spot& s : spots) EXPECT_EQ(Covers(lines, s.x, s.z), s.marked) << s.what;

  // The one-pixel centre lines run along the middle of the same markings, all of them.
  const MeshData centres = pitchmesh::MarkingCentreLines(0.5f);
  ASSERT_TRUE(centres.lines);
  ASSERT_GT(centres.indices.size(), 200u);
  for (size_t i = 0; i + 1 < centres.indices.size(); i += 2) {
    const Vec3 a = centres.vertices[centres.indices[i]].position, b = centres.vertices[centres.indices[i + 1]].position;
    const Vec3 mid = (a + b) * 0.5f;
    ASSERT_TRUE(Covers(lines, mid.x, mid.z)) << "a centre line off the markings at " << mid.x << ", " << mid.z;
    EXPECT_FLOAT_EQ(centres.vertices[centres.indices[i]].color.a, 0.5f);
  }
  for (const Spot& s : spots)
    if (s.marked && std::string(s.what).find("spot") == std::string::npos) {
      bool near = false;
      for (size_t i = 0; i + 1 < centres.indices.size() && !near; i += 2) {
        const Vec3 a = centres.vertices[centres.indices[i]].position, b = centres.vertices[centres.indices[i + 1]].position;
        const Vec2 d(b.x - a.x, b.z - a.z), p(s.x - a.x, s.z - a.z);
        const float t = std::clamp(glm::dot(p, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
        near = glm::length(p - d * t) < 0.6f;
      }
      EXPECT_TRUE(near) << s.what << " has no centre line";
    }
}

TEST(PitchMeshes, FacesLookTheWayTheirNormalsSay) {
  // Winding decides culling: every triangle's front must match its normal, in this
  // left-handed frame (cross product away from the normal).
  for (const MeshData& m : {pitchmesh::Ground(), pitchmesh::GoalFrames(), pitchmesh::Boards(), footballer::UnitBox(),
                            footballer::Ball()}) {
    ASSERT_FALSE(m.indices.empty());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
      ASSERT_LT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
    }
  }
}

// The match camera looks over the near stand from beyond its back (x from -220 to -140, 92
// up, or 40 for a corner on the far side): nothing of the stands may rise into its sight of
// a footballer's head on the near touchline or of the ground on the pitch.
TEST(PitchMeshes, TheNearStandStaysBelowTheMatchCamerasSightOfPlay) {
  const MeshData stands = pitchmesh::Stands();
  struct Sight {
    const char* what;
    float eyeX, eyeY, targetX, targetY;
  };
  const float near = -layout::kSideLineX;
  const Sight sights[] = {
      {"throw-in, camera at the back of its box", Camera_Script::kMinX, 92.0f, near, 2.0f},
      {"throw-in, camera at the front of its box", Camera_Script::kMaxX, 92.0f, near, 2.0f},
      {"near-side play", -200.0f, 92.0f, -40.0f, 0.0f},
      {"the far touchline", Camera_Script::kMaxX, 92.0f, layout::kSideLineX, 0.0f},
      {"a far-side corner, camera lowered", Camera_Script::kMaxX, 40.0f, 0.0f, 0.0f},
  };
  int under = 0;
  for (const Sight& s : sights) {
    SCOPED_TRACE(s.what);
    int worst = 0;
    for (const Vertex& v : stands.vertices) {
      // Beside the pitch (the end stands beyond the goal lines are behind play).
      if (v.position.x <= s.eyeX || v.position.x >= s.targetX || std::abs(v.position.z) > layout::kBoardZ) continue;
      ++under;
      const float t = (v.position.x - s.eyeX) / (s.targetX - s.eyeX);
      const float sight = s.eyeY + t * (s.targetY - s.eyeY);
      if (v.position.y > sight && worst++ == 0)
        ADD_FAILURE() << "stand corner at x " << v.position.x << ", " << v.position.y << " high, over the sight line ("
                      << sight << ")";
    }
  }
  EXPECT_GT(under, 100) << "the near stand lies between the camera and the pitch";
}

TEST(PitchMeshes, CrowdFillsEveryStandAndLowQualityHalvesIt) {
  const auto full = pitchmesh::Crowd(false), half = pitchmesh::Crowd(true);
  ASSERT_GT(full.size(), 4000u);
  EXPECT_NEAR(static_cast<double>(half.size()) / static_cast<double>(full.size()), 0.5, 0.05);
  int sides[4] = {};
  for (const Instance& i : full) {
    const Vec3 p(i.model[3]);
    EXPECT_TRUE(std::abs(p.x) > 80.0f || std::abs(p.z) > 130.0f) << "a spectator on the pitch";
    ++sides[std::abs(p.x) > 80.0f ? (p.x > 0 ? 0 : 1) : (p.z > 0 ? 2 : 3)];
  }
  for (int s : sides) EXPECT_GT(s, 500);
}

// The crowd drawn as one picture per row shows the same spectators, in their colours, at
// their seats.
TEST(PitchMeshes, TheCrowdsPicturesShowTheSameSpectators) {
  const auto spectators = pitchmesh::Crowd(false);
  const pitchmesh::CrowdRows& rows = pitchmesh::CrowdPictures();
  const Texture& pic = rows.picture;
  ASSERT_TRUE(pic.Valid());
  using R = pitchmesh::CrowdRows;
  const size_t bands = static_cast<size_t>(pic.height / R::kCellH);
  ASSERT_EQ(rows.mesh.vertices.size(), bands * 4);
  EXPECT_EQ(rows.halfMesh.vertices.size(), bands * 2) << "low quality: every other row";
  size_t next = 0;
  for (size_t k = 0; k < bands; ++k) {
    const Vertex* quad = &rows.mesh.vertices[k * 4];
    const int cells = static_cast<int>(quad[1].uv.x * static_cast<float>(pic.width) + 0.5f) / R::kCellW;
    const float seatLength = glm::distance(quad[0].position, quad[1].position) / static_cast<float>(cells);
    EXPECT_NEAR(seatLength, 1.6f, 1e-3f);
    for (int i = 0; i < cells; ++i) {
      // A figure is there when its body's texel is drawn (alpha over the cut).
      const size_t x = static_cast<size_t>(i * R::kCellW + R::kCellW / 2);
      const size_t y = k * R::kCellH + R::kCellH - 4;
      const uint8_t* p = &pic.rgba[(y * static_cast<size_t>(pic.width) + x) * 4];
      if (p[3] < 77) continue;
      ASSERT_LT(next, spectators.size()) << "more figures than spectators";
      const Instance& s = spectators[next++];
      // Its seat: the feet of the instance lie on the row's quad, at this cell.
      const Vec3 seat = quad[0].position + (quad[1].position - quad[0].position) * ((static_cast<float>(i) + 0.5f) / static_cast<float>(cells));
      EXPECT_NEAR(glm::distance(Vec3(s.model[3]) * Vec3(1, 0, 1), seat * Vec3(1, 0, 1)), 0.0f, 1e-3f) << "row " << k << " seat " << i;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], std::min(1.0f, s.tint[c]) * 255.0f, 1.5) << "row " << k << " seat " << i;
    }
  }
  EXPECT_EQ(next, spectators.size()) << "every spectator is in a picture";
}

TEST(FootballerMesh, PartsFollowTheirBones) {
  // With the head bone raised, only the head's parts move, and by the same amount.
  std::vector<Mat4> bones(humanoid::BoneCount, Mat4(1.0f));
  footballer::Kit kit{{1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0.8f, 0.7f}, {0, 0, 0}, {0, 0, 0}, {1, 0.8f, 0.7f}};
  std::vector<Instance> rest, raised;
  footballer::AppendInstances(Mat4(1.0f), bones, kit, rest);
  bones[humanoid::Head][3] = Vec4(0, 1, 0, 1);
  footballer::AppendInstances(Mat4(1.0f), bones, kit, raised);
  ASSERT_EQ(rest.size(), footballer::Parts().size());
  ASSERT_EQ(rest.size(), raised.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    const float dy = raised[i].model[3].y - rest[i].model[3].y;
    EXPECT_FLOAT_EQ(dy, footballer::Parts()[i].bone == humanoid::Head ? 1.0f : 0.0f) << "part " << i;
  }
  // Too few bone matrices: parts of the missing bones are left out, nothing is read past the end.
  std::vector<Instance> partial;
  footballer::AppendInstances(Mat4(1.0f), std::vector<Mat4>(3, Mat4(1.0f)), kit, partial);
  for (const Instance& i : partial) EXPECT_NE(i.tint, Vec4(kit.skin, 1.0f)) << "no arm, leg or head part";
}
}  // namespace
