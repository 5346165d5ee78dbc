#pragma once
// A navigation mesh built once with Recast over a flat walkable rectangle with box
// obstacles, and the Detour queries the engine needs on it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

// A solid box; the ground under it is unwalkable when the ground lies within its height.
struct NavBox {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
};

struct CrowdSettings {
  int maxAgents = 32;
  float maxAgentRadius = 1.0f;  // agents with a larger radius are clamped to it
  // Moving agents steer off collision courses with their neighbours (looking avoidanceHorizon
  // seconds ahead) and keep apart from them (separation); standing agents only give way on contact.
  bool avoidance = true;
  bool separation = true;
  // Agents aim past the next turn of their path, rounding corners instead of touching them.
  bool anticipateTurns = true;
  float avoidanceHorizon = 2.5f;
  float separationWeight = 1.5f;
  // Neighbour search range, in agent radii. 12 gives sprinting agents room to swerve early;
  // 8 lets them brush past.
  float collisionRangeRadii = 12.0f;
};

struct NavMeshSettings {
  // The walkable rectangle on the x/z plane at height groundY.
  Vec2 boundsMin{-80.0f, -130.0f};  // (x, z)
  Vec2 boundsMax{80.0f, 130.0f};
  float groundY = 0.0f;
  std::vector<NavBox> obstacles;
  float cellSize = 0.5f;
  float cellHeight = 0.2f;
  // The mesh keeps this far from edges and obstacles, so agent centres stay inside it.
  float agentRadius = 1.0f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  CrowdSettings crowd;
};

// Detour data made ahead by NavMesh::BuildData, with the fingerprint of the settings it was made for.
struct NavBake {
  std::span<const uint8_t> fingerprint;
  std::span<const uint8_t> data;
};

class NavMesh {
 public:
  // Null (and a log line) when Recast or Detour fails on the description.
  static std::unique_ptr<NavMesh> Build(const NavMeshSettings& settings);
  // Recast's part of Build: Detour's tile data for the settings, empty (and a log line) on failure.
  // The same settings give the same bytes, so the data can be made once ahead and kept.
  static std::vector<uint8_t> BuildData(const NavMeshSettings& settings);
  // A mesh from data BuildData made for these settings; null (and a log line) when Detour rejects it.
  static std::unique_ptr<NavMesh> FromData(const NavMeshSettings& settings, std::span<const uint8_t> data);
  // What of the settings shapes the data, as bytes (with Detour's data version): kept data
  // fits the settings when their fingerprints are equal.
  static std::vector<uint8_t> Fingerprint(const NavMeshSettings& settings);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Nearest point on the mesh inside the box `halfExtents` around `pos`, at Detour's own
  // (quantised) height; false if none.
  bool FindNearest(const Vec3& pos, const Vec3& halfExtents, Vec3& out, dtPolyRef* ref = nullptr) const;
  // The same answer, sooner when `hint` (an earlier answer) holds the point well inside it:
  // then no other polygon can be as near, and the search is skipped.
  bool FindNearest(const Vec3& pos, const Vec3& halfExtents, Vec3& out, dtPolyRef* ref, dtPolyRef hint) const;
  // Nearest point on the mesh no farther than maxDist from `pos`.
  bool SamplePosition(const Vec3& pos, float maxDist, Vec3& out) const;
  // True when an agent can walk the straight segment from `from` to `to` on the mesh.
  bool HasStraightPath(const Vec3& from, const Vec3& to) const;

  // Height of the walkable plane; Detour's own heights are quantised to cell height.
  float SurfaceY() const { return settings_.groundY; }
  // Half extents of a search box that covers the whole mesh from any point on it.
  Vec3 WholeMeshExtents() const;
  int PolygonCount() const;
  const NavMeshSettings& Settings() const { return settings_; }
  dtNavMesh* Detour() const { return mesh_; }
  const dtNavMeshQuery& Query() const { return *query_; }
  const dtQueryFilter& Filter() const { return filter_; }

  // Every polygon carries this flag; Detour's default filter rejects polygons without flags.
  static constexpr unsigned short kWalkFlag = 1;

 private:
  NavMesh() = default;
  NavMeshSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  // Per polygon of the tile, its height when it lies flat (NaN otherwise).
  const dtMeshTile* flatTile_ = nullptr;
  std::vector<float> flatY_;
};
