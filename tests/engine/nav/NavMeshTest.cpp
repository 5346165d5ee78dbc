// Building the test field's mesh and the queries on it.
#include <vector>

#include "tests/engine/nav/NavFixture.h"

namespace navtest {
namespace {

// Checks the global navigation mesh: nearest-point and straight-path queries, building with other
// bounds, failed builds, reloading kept data and hinted searches. The fixture builds the walled
// field before each test, so a test may query at once, and one that replaces or clears the mesh
// does not disturb the next. Queries mostly go through Navigation; the tests of kept data and
// hints also use NavMesh directly to compare bytes and polygon references.
class NavMeshTest : public NavTest {};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinRange) {
  struct Case {
    const char* what;
    Vec3 pos;
    float maxDist;
    bool found;
    Vec3 expected;
    float tolerance;
  };
  // Expected points follow from the field's half width of 80 and a walkable edge near 79. So x =
  // 79.6 is about 0.6 away and found with range 1, while x = 85 is about 6 away and missed with
  // range 2. The side box spans x from 11.5 to 12.5; from 12.3 the outer side is nearer, and the
  // same margin of one puts the answer near 13.5.
  const Case cases[] = {
      {"on the mesh", {10, 0, -20}, 0.5f, true, {10, 0, -20}, 1e-3f},
      {"above the mesh", {10, 0.8f, -20}, 1.0f, true, {10, 0, -20}, 1e-3f},
      {"just past the eroded touch line", {79.6f, 0, 0}, 1.0f, true, {79, 0, 0}, 0.05f},
      {"too far past the touch line", {85, 0, 0}, 2.0f, false, {}, 0},
      {"inside a pen's side box", {12.3f, 0, 124}, 2.0f, true, {13.5f, 0, 124}, 0.6f},
      {"negative range", {0, 0, 0}, -1.0f, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value no query on this field could give, so a failed search that still writes its output
    // is noticed.
    Vec3 out{-999.0f};
    ASSERT_EQ(Navigation::SamplePosition(c.pos, c.maxDist, out), c.found);
    if (!c.found) {
      EXPECT_EQ(out, Vec3(-999.0f)) << "left untouched";
      continue;
    }
    EXPECT_LT(DistXZ(out, c.expected), c.tolerance);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
  }
}

TEST_F(NavMeshTest, StraightPathsAreBlockedByThePensAndTheMeshEdge) {
  struct Case {
    const char* what;
    Vec3 from, to;
    bool clear;
  };
  // The side boxes cover z from 122 to 128 and the back box is centred on z = 128. The long
  // diagonal ends at z = 100, short of the pens, and the line into the mouth stops at 125, before
  // the back. The last two cases differ only in direction: either end off the mesh makes the path
  // not clear.
  const Case cases[] = {
      {"across the field", {-60, 0, -100}, {60, 0, 100}, true},
      {"into a pen's mouth", {0, 0, 100}, {0, 0, 125}, true},
      {"through a pen's side box", {20, 0, 124}, {0, 0, 124}, false},
      {"through the back of a pen", {0, 0, 125}, {0, 0, 135}, false},
      {"off the field", {0, 0, 0}, {120, 0, 0}, false},
      {"from off the mesh", {120, 0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Navigation::HasStraightPath(c.from, c.to), c.clear) << c.what;
}

TEST_F(NavMeshTest, BoundsAreAParameterAndEveryPolygonIsWalkable) {
  NavMeshSettings small;
  small.boundsMin = {0, 0};
  small.boundsMax = {20, 10};
  small.groundY = 3.0f;
  // Replaces the field the fixture built; the queries below must see only the 20 by 10 area at
  // height 3.
  ASSERT_TRUE(Navigation::Build(small));
  Vec3 out;
  ASSERT_TRUE(Navigation::SamplePosition({10, 3, 5}, 0.1f, out));
  EXPECT_FLOAT_EQ(out.y, 3.0f);
  EXPECT_FALSE(Navigation::SamplePosition({-60, 3, 0}, 5.0f, out)) << "the old field is gone";

  // Detour's default filter rejects polygons without flags: all of ours carry one.
  const dtNavMesh* mesh = Navigation::Mesh()->Detour();
  int flagged = 0;
  // getMaxTiles counts slots, not loaded tiles, so a slot without a header is skipped.
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      EXPECT_NE(tile->polys[p].flags, 0);
      ++flagged;
    }
  }
  // The walk over Detour's tiles must agree with our own count, and the check for more than zero
  // keeps the loop from passing on an empty mesh.
  EXPECT_EQ(flagged, Navigation::Mesh()->PolygonCount());
  EXPECT_GT(flagged, 0);
}

TEST_F(NavMeshTest, BadSettingsFailWithALogLineAndClearLeavesNoMesh) {
  NavMeshSettings empty;
  empty.boundsMax = empty.boundsMin;
  EXPECT_FALSE(Navigation::Build(empty));
  EXPECT_TRUE(Log::Contains("NavMesh: build failed at settings (empty bounds or non-positive sizes)"));
  // The fixture's mesh was in place before this call, so a failed build also drops the previous
  // mesh rather than leaving it in use.
  EXPECT_FALSE(Navigation::IsBuilt());

  NavMeshSettings walledIn = FieldSettings();
  // Obstacle sizes are half extents: 100 by 200 around the origin covers the whole field, whose
  // half sizes are 80 and 130.
  walledIn.obstacles.push_back({{0, 1, 0}, {100, 2, 200}});
  EXPECT_FALSE(Navigation::Build(walledIn));
  EXPECT_TRUE(Log::Contains("NavMesh: build failed at polygon mesh (nothing walkable)"));

  // The failed builds left nothing to clear, so a good mesh is made first.
  ASSERT_TRUE(Navigation::Build(FieldSettings()));
  Navigation::Clear();
  Vec3 out;
  EXPECT_FALSE(Navigation::IsBuilt());
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, 1.0f, out));
  EXPECT_FALSE(Navigation::HasStraightPath({0, 0, 0}, {1, 0, 0}));
}

// Load takes settings plus a fingerprint and bytes. Matching fingerprint and sound bytes are used
// as they are; otherwise the mesh is built from the settings. Load returns true both ways, so the
// log line tells which path ran.
TEST_F(NavMeshTest, KeptDataLoadsTheSameMeshAndIsCheckedBeforeUse) {
  const NavMeshSettings field = FieldSettings();
  const std::vector<uint8_t> data = NavMesh::BuildData(field);
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(NavMesh::BuildData(field), data) << "the same settings make the same bytes";
  const std::vector<uint8_t> fingerprint = NavMesh::Fingerprint(field);
  const int built = Navigation::Mesh()->PolygonCount();

  Log::ClearCapture();
  ASSERT_TRUE(Navigation::Load(field, {fingerprint, data}));
  EXPECT_FALSE(Log::Contains("Navigation: the kept mesh was made for other settings; building it"));
  EXPECT_EQ(Navigation::Mesh()->PolygonCount(), built);
  // At z = 125 this line crosses both side boxes of one pen, so it is clear only if the obstacles
  // were lost.
  EXPECT_FALSE(Navigation::HasStraightPath({-20, 0, 125}, {20, 0, 125})) << "the pens are in the kept mesh";
  Vec3 out;
  EXPECT_TRUE(Navigation::SamplePosition({10, 0, 5}, 0.1f, out));

  // Other settings: their own mesh is built, not the kept one used.
  NavMeshSettings small;
  small.boundsMin = {0, 0};
  small.boundsMax = {20, 10};
  EXPECT_NE(NavMesh::Fingerprint(small), fingerprint);
  ASSERT_TRUE(Navigation::Load(small, {fingerprint, data}));
  EXPECT_TRUE(Log::Contains("Navigation: the kept mesh was made for other settings; building it"));
  EXPECT_FALSE(Navigation::SamplePosition({-60, 0, 0}, 5.0f, out)) << "the small mesh, not the field";

  // Damaged data is refused before Detour reads it, and the mesh is built instead.
  struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> flipped = data, longer = data;
  flipped[0] ^= 0xFF;  // the magic number
  longer.push_back(0);
  // Each entry breaks one thing: no bytes, four missing at the end, one extra at the end, or a
  // wrong first byte. The fingerprint still matches, so only the check of the data itself can
  // refuse them.
  const Damage damages[] = {{"empty", {}},
                            {"cut short", std::vector<uint8_t>(data.begin(), data.end() - 4)},
                            {"a byte too long", longer},
                            {"not a tile", flipped}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const std::vector<uint8_t>& bytes = d.bytes;
    // Without this, the line logged for the previous damage would satisfy the check below.
    Log::ClearCapture();
    EXPECT_FALSE(NavMesh::FromData(field, bytes));
    ASSERT_TRUE(Navigation::Load(field, {fingerprint, bytes}));
    EXPECT_TRUE(Log::Contains("Navigation: the kept mesh cannot be used; building it"));
    EXPECT_EQ(Navigation::Mesh()->PolygonCount(), built);
  }
}

// The search without a hint is the reference. A hint may only speed it up: whether a point is
// found, the polygon and the exact position must all stay the same, even when the hint is a wrong
// or distant polygon.
TEST_F(NavMeshTest, AHintedNearestPointSearchGivesDetoursOwnAnswer) {
  // Points everywhere, edges and pens included. Each is tried with the polygons
  // around it as hints (the answers a step to either side) and with a far one.
  const NavMesh& mesh = *Navigation::Mesh();
  const Vec3 extents{2.0f, 4.0f, 2.0f};
  dtPolyRef far = 0;
  Vec3 out;
  ASSERT_TRUE(mesh.FindNearest({-70, 0, -120}, extents, out, &far));
  int hinted = 0;
  // Steps of half a cell put many points exactly on polygon edges, where two polygons
  // hold the point and Detour's order decides.
  for (float y : {0.0f, 0.3f, 2.0f})
    for (int iz = 0; iz <= 175; ++iz)
      for (int ix = 0; ix <= 324; ++ix) {
        // The grid runs from -81 to 81 in x and from -131 to 131.5 in z, so it passes the field's
        // edges by at least one unit on every side and includes points off the mesh.
        const Vec3 p{-81.0f + 0.5f * static_cast<float>(ix), y, -131.0f + 1.5f * static_cast<float>(iz)};
        Vec3 a{-1.0f};
        dtPolyRef ra = 0;
        const bool fa = mesh.FindNearest(p, extents, a, &ra);
        std::vector<dtPolyRef> hints{far};
        // Up to five hints per point: the far polygon, then the answers found 0.2 away in four
        // directions. A neighbour that finds nothing adds no hint.
        for (const Vec3 step : {Vec3(0.2f, 0, 0), Vec3(-0.2f, 0, 0), Vec3(0, 0, 0.2f), Vec3(0, 0, -0.2f)}) {
          dtPolyRef r = 0;
          if (mesh.FindNearest(p + step, extents, out, &r)) hints.push_back(r);
        }
        for (dtPolyRef hint : hints) {
          Vec3 b{-1.0f};
          dtPolyRef rb = 0;
          ASSERT_EQ(mesh.FindNearest(p, extents, b, &rb, hint), fa) << p.x << " " << p.y << " " << p.z;
          // With nothing found, only the failure itself is compared, not the outputs.
          if (!fa) continue;
          ASSERT_EQ(rb, ra) << p.x << " " << p.y << " " << p.z << " hint " << hint;
          ASSERT_EQ(b, a) << p.x << " " << p.y << " " << p.z << " hint " << hint;
          // Counts the tries where the hint was itself the answer. If that were rare, the equal
          // results above would say little about the hinted case.
          hinted += rb == hint;
        }
      }
  EXPECT_GT(hinted, 10000) << "the hint is the answer often enough to matter";
}
}  // namespace
}  // namespace navtest
