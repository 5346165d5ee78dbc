/*
 * Turns a flat ground rectangle with box obstacles into a Detour navigation mesh and answers point
 * and line queries on it. Building has two halves joined by a byte vector: BuildData runs the
 * Recast pipeline and serialises one tile, and FromData checks such bytes and loads them, so a
 * stored tile can skip the pipeline. Fingerprint yields bytes that identify the settings a tile
 * was built from. Loading also records which polygons are level, and the hinted FindNearest uses
 * that to answer without a search. An empty vector or a null pointer reports failure, with the
 * failing step in the debug log.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace {
// Routes Recast's warnings and errors to the debug log; its timers stay off.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  // The length is passed on to the string, so the text is cut exactly where Recast says it ends.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    Log::Debug("NavMesh: Recast: " + std::string(msg, static_cast<size_t>(len)));
  }
};

// The free function is a template argument, so the deleter holds no state. Through these pointers
// each early return in BuildData releases what the earlier steps allocated.
template <class T, void (*Free)(T*)>
struct RcDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

std::unique_ptr<NavMesh> Fail(const char* step) {
  Log::Debug(std::string("NavMesh: build failed at ") + step);
  return nullptr;
}

// The empty vector is the failure value that Build tests for; a finished tile has at least a
// header and so cannot be empty.
std::vector<uint8_t> FailData(const char* step) {
  Log::Debug(std::string("NavMesh: build failed at ") + step);
  return {};
}

// The size Detour's tile data must have for the counts in its header (dtCreateNavMeshData's layout).
size_t TileDataSize(const dtMeshHeader& h) {
  // Rounds up to a multiple of four, as each section of the tile is padded: 5 becomes 8, while 8
  // stays 8.
  const auto align4 = [](size_t n) { return (n + 3) & ~size_t(3); };
  // A negative count from a damaged header becomes 0 here; cast directly to size_t it would wrap
  // to a huge size.
  const auto count = [](int n) { return n > 0 ? static_cast<size_t>(n) : size_t(0); };
  return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * count(h.vertCount)) +
         align4(sizeof(dtPoly) * count(h.polyCount)) + align4(sizeof(dtLink) * count(h.maxLinkCount)) +
         align4(sizeof(dtPolyDetail) * count(h.detailMeshCount)) +
         align4(sizeof(float) * 3 * count(h.detailVertCount)) + align4(sizeof(unsigned char) * 4 * count(h.detailTriCount)) +
         align4(sizeof(dtBVNode) * count(h.bvNodeCount)) + align4(sizeof(dtOffMeshConnection) * count(h.offMeshConCount));
}

template <class T>
void Append(std::vector<uint8_t>& out, const T& v) {
  // Bytes go in by memcpy because the write position need not be aligned for T. They are in the
  // machine's own byte order.
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}
}  // namespace

NavMesh::~NavMesh() {
  // The query goes first because it refers to the mesh. Both calls accept null, which matters when
  // FromData gives up before the query exists.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSettings& s) {
  const std::vector<uint8_t> data = BuildData(s);
  if (data.empty()) return nullptr;
  return FromData(s, data);
}

// Writes 52 bytes plus 24 for each obstacle, so two boxes give 100. Floats are compared by their
// bits and obstacles by their order: the same boxes listed differently give another fingerprint.
// The crowd settings are left out because BuildData does not read them; a setting it starts to
// read has to be appended here too.
std::vector<uint8_t> NavMesh::Fingerprint(const NavMeshSettings& s) {
  std::vector<uint8_t> out;
  Append(out, static_cast<int32_t>(DT_NAVMESH_VERSION));
  Append(out, static_cast<int32_t>(DT_VERTS_PER_POLYGON));
  for (float f : {s.boundsMin.x, s.boundsMin.y, s.boundsMax.x, s.boundsMax.y, s.groundY, s.cellSize, s.cellHeight,
                  s.agentRadius, s.agentHeight, s.agentMaxClimb})
    Append(out, f);
  Append(out, static_cast<uint32_t>(s.obstacles.size()));
  for (const NavBox& b : s.obstacles)
    for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z})
      Append(out, f);
  return out;
}

std::vector<uint8_t> NavMesh::BuildData(const NavMeshSettings& s) {
  // The bounds test is written as a negated "greater than" so that NaN bounds are refused as well.
  // The bounds are 2D: their y is the world's z.
  if (!(s.boundsMax.x > s.boundsMin.x && s.boundsMax.y > s.boundsMin.y) || s.cellSize <= 0.0f ||
      s.cellHeight <= 0.0f || s.agentHeight <= 0.0f || s.agentRadius < 0.0f)
    return FailData("settings (empty bounds or non-positive sizes)");

  BuildContext ctx;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  // Recast wants these in whole cells, each rounded to the cautious side. With cells of 0.2, a
  // height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // A length of 12 world units expressed in cells: 48 for a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells, so their world size follows cellSize: 64 cells of 0.25 by 0.25
  // cover 4 square units. Smaller isolated regions are dropped; regions under 400 cells are merged
  // into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // The grid is the rectangle itself, so erosion also keeps agents off its outer edge.
  cfg.bmin[0] = s.boundsMin.x;
  // One unit of room below the ground, and the agent's height plus one above it: ground at 0 with
  // an agent of 2 gives a grid from -1 to 3.
  cfg.bmin[1] = s.groundY - 1.0f;
  cfg.bmin[2] = s.boundsMin.y;
  cfg.bmax[0] = s.boundsMax.x;
  cfg.bmax[1] = s.groundY + s.agentHeight + 1.0f;
  cfg.bmax[2] = s.boundsMax.y;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Wound so the normal points up, as rcMarkWalkableTriangles expects.
  const float x0 = s.boundsMin.x, x1 = s.boundsMax.x, z0 = s.boundsMin.y, z1 = s.boundsMax.y, y = s.groundY;
  const float verts[] = {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0};
  const int tris[] = {0, 1, 2, 0, 2, 3};
  // Both start as the null area, since marking only sets the triangles whose slope is walkable and
  // leaves the others as they are.
  unsigned char areas[2] = {0, 0};

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return FailData("heightfield");
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
  if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb)) return FailData("rasterize");

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return FailData("compact heightfield");
  // The compact heightfield holds its own copy of the spans, so the solid one can be released
  // before the remaining steps allocate.
  solid.reset();
  // Obstacles before erosion, so the agent radius is kept around them too.
  for (const NavBox& box : s.obstacles) {
    // The absolute value keeps lo below hi even for negative half extents. A box blocks ground
    // only where its height range contains the ground's floor height; one floating above leaves it
    // walkable.
    const Vec3 lo = box.center - glm::abs(box.halfExtents), hi = box.center + glm::abs(box.halfExtents);
    const float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return FailData("erosion");
  // Region building reads the distance field, and the field must see the eroded area, so these
  // three steps keep this order.
  if (!rcBuildDistanceField(&ctx, *chf)) return FailData("distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return FailData("regions");

  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return FailData("contours");
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return FailData("polygon mesh");
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return FailData("detail mesh");
  // Ground that is wholly covered or eroded away passes the earlier steps without an error and
  // shows up only as zero polygons.
  if (pmesh->npolys == 0) return FailData("polygon mesh (nothing walkable)");

  // The query filter includes only kWalkFlag, so a polygon left with flags 0 is invisible to
  // searches.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Unlike the values in cfg, these three are in world units, not cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return FailData("Detour data");
  // Copied into the vector so that callers need not know about Detour's allocator; the original
  // block is released right after.
  std::vector<uint8_t> out(data, data + dataSize);
  dtFree(data);
  return out;
}

// The bytes are copied, so the caller's buffer may go away afterwards. Nothing here compares them
// with the settings: the caller must pass the settings they were built from, because later queries
// take sizes from settings_.
std::unique_ptr<NavMesh> NavMesh::FromData(const NavMeshSettings& s, std::span<const uint8_t> bytes) {
  // Detour reads the header in place: anything shorter than one cannot be a tile.
  if (bytes.size() < sizeof(dtMeshHeader)) return Fail("Detour mesh (no data)");
  // Copied out rather than cast, as the span may start at an address not aligned for the header.
  dtMeshHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Detour trusts the header's counts: data of another length would be read past its end.
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || TileDataSize(header) != bytes.size())
    return Fail("Detour mesh (the data is damaged or of another version)");
  const int dataSize = static_cast<int>(bytes.size());
  // Must come from dtAlloc: with DT_TILE_FREE_DATA the mesh later releases this block through
  // Detour's own allocator.
  auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
  if (!data) return Fail("Detour data allocation");
  std::memcpy(data, bytes.data(), bytes.size());
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->settings_ = s;
  nav->mesh_ = dtAllocNavMesh();
  if (!nav->mesh_) {
    dtFree(data);
    return Fail("Detour mesh allocation");
  }
  if (dtStatusFailed(nav->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh owns the data only once init succeeds
    return Fail("Detour mesh");
  }
  nav->query_ = dtAllocNavMeshQuery();
  // 2048 is the size of the search's node pool. On failure the data must not be freed here: the
  // mesh owns it by now, and the destructor run by nav releases both.
  if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048))) return Fail("Detour query");
  nav->filter_.setIncludeFlags(kWalkFlag);
  nav->filter_.setExcludeFlags(0);
  // Polygons whose outline and detail all lie at one height: Detour's height anywhere inside
  // one is that height (its interpolation adds nothing), so it needs no triangle search.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav->mesh_)->getTile(0);
  if (tile && tile->header) {
    nav->flatTile_ = tile;
    // NaN marks a polygon as not level, since any ordinary number could be a real height.
    nav->flatY_.assign(static_cast<size_t>(tile->header->polyCount), std::nanf(""));
    for (int ip = 0; ip < tile->header->polyCount; ++ip) {
      const dtPoly& poly = tile->polys[ip];
      if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
      const float y = tile->verts[poly.verts[0] * 3 + 1];
      bool flat = true;
      // Exact equality is intended: the shortcut is only right if interpolating between the
      // vertices could give no other value.
      for (int i = 0; i < poly.vertCount; ++i) flat = flat && tile->verts[poly.verts[i] * 3 + 1] == y;
      const dtPolyDetail& pd = tile->detailMeshes[ip];
      // Covers the vertices the detail mesh adds; the outline's own were compared in the loop
      // before.
      for (unsigned v = 0; v < pd.vertCount; ++v) flat = flat && tile->detailVerts[(pd.vertBase + v) * 3 + 1] == y;
      if (flat) nav->flatY_[static_cast<size_t>(ip)] = y;
    }
  }
  return nav;
}

int NavMesh::PolygonCount() const {
  const dtNavMesh* m = mesh_;
  int n = 0;
  // Unused tile slots have no header and are skipped.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

// Uses the full size as half extents, so the box spans the whole rectangle even from one of its
// corners. With bounds 40 wide, a point at the left edge still reaches the right one.
Vec3 NavMesh::WholeMeshExtents() const {
  const Vec2 size = settings_.boundsMax - settings_.boundsMin;
  return {size.x, settings_.agentHeight + 2.0f, size.y};
}

// On failure neither out nor refOut is written, so callers keep their earlier values.
bool NavMesh::FindNearest(const Vec3& pos, const Vec3& halfExtents, Vec3& out, dtPolyRef* refOut) const {
  const float center[3] = {pos.x, pos.y, pos.z};
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour can report success without a polygon: only the ref tells.
  if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter_, &ref, nearest)) || ref == 0) return false;
  out = {nearest[0], nearest[1], nearest[2]};
  if (refOut) *refOut = ref;
  return true;
}

bool NavMesh::FindNearest(const Vec3& pos, const Vec3& halfExtents, Vec3& out, dtPolyRef* refOut,
                          dtPolyRef hint) const {
  // Detour's search takes the first polygon nearest the point; one that holds the point in
  // its outline, within the climb of its surface, is at distance 0. Away from its edges no
  // other polygon can touch the point, so it is the answer, at the height Detour would give.
  constexpr float kEdgeMargin = 0.01f;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  const float p[3] = {pos.x, pos.y, pos.z};
  // A hint of 0 or one that no longer names a polygon merely falls through to the full search. The
  // flag tests repeat what the filter would check there, so the shortcut cannot return a polygon
  // the search would refuse.
  if (hint && halfExtents.x > kEdgeMargin && halfExtents.z > kEdgeMargin &&
      dtStatusSucceed(mesh_->getTileAndPolyByRef(hint, &tile, &poly)) &&
      poly->getType() == DT_POLYTYPE_GROUND && (poly->flags & filter_.getIncludeFlags()) != 0 &&
      (poly->flags & filter_.getExcludeFlags()) == 0) {
    float verts[DT_VERTS_PER_POLYGON * 3], edgeDist[DT_VERTS_PER_POLYGON], edgeT[DT_VERTS_PER_POLYGON];
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    float h = 0.0f;
    // Pointer subtraction gives the polygon's index in its tile, which fits flatY_ only for the
    // tile that table was made from.
    const float flat = tile == flatTile_ ? flatY_[static_cast<size_t>(poly - tile->polys)] : std::nanf("");
    // The call tells whether the point is inside and fills in squared edge distances, hence the
    // squared margin. The comma expression stores the known height in h and counts as success;
    // other polygons ask Detour for theirs.
    if (dtDistancePtPolyEdgesSqr(p, verts, nv, edgeDist, edgeT) &&
        *std::min_element(edgeDist, edgeDist + nv) > kEdgeMargin * kEdgeMargin &&
        (!std::isnan(flat) ? (h = flat, true) : dtStatusSucceed(query_->getPolyHeight(hint, p, &h))) &&
        std::abs(pos.y - h) <= tile->header->walkableClimb &&
        std::abs(pos.y - h) <= halfExtents.y) {
      out = {pos.x, h, pos.z};
      if (refOut) *refOut = hint;
      return true;
    }
  }
  return FindNearest(pos, halfExtents, out, refOut);
}

bool NavMesh::SamplePosition(const Vec3& pos, float maxDist, Vec3& out) const {
  // The negated comparison refuses NaN along with negative distances.
  if (!(maxDist >= 0.0f)) return false;
  // A little vertical slack for Detour's cell-height quantisation.
  const float slack = 2.0f * settings_.cellHeight;
  Vec3 found;
  if (!FindNearest(pos, {maxDist, maxDist + slack, maxDist}, found)) return false;
  // The height is replaced before measuring, so the slack widens the search but not the accepted
  // distance. The box also reaches past the radius at its corners: with maxDist 1, a point 0.9
  // away on both x and z is about 1.27 off and is refused.
  found.y = SurfaceY();
  if (glm::length(found - pos) > maxDist + 1e-4f) return false;
  out = found;
  return true;
}

bool NavMesh::HasStraightPath(const Vec3& from, const Vec3& to) const {
  dtPolyRef start = 0;
  Vec3 onMesh;
  const float slack = 2.0f * settings_.cellHeight;
  // The tiny horizontal box demands that the start already stands on the mesh, while its height
  // may be off by the agent's height plus the slack.
  if (!FindNearest(from, {0.01f, settings_.agentHeight + slack, 0.01f}, onMesh, &start)) return false;
  const float a[3] = {onMesh.x, onMesh.y, onMesh.z};
  // The ray is tested in the ground plane, so the target's own height is ignored.
  const float b[3] = {to.x, onMesh.y, to.z};
  float t = 0.0f;
  float normal[3];
  int visited = 0;
  // The polygons passed are not wanted, so no buffer is given. Running out of room for them is
  // only a detail flag in Detour's status, not a failure.
  if (dtStatusFailed(query_->raycast(start, a, b, &filter_, &t, normal, nullptr, &visited, 0))) return false;
  return t == FLT_MAX;  // Detour's "reached the end without hitting a wall"
}
