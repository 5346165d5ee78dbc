#pragma once
// The navigation service: one mesh and one crowd of agents per process. The crowd steps
// after every component's OnUpdate (paths on the mesh, steering around each other, moves kept
// on the mesh), then the agents' nodes take their new positions.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

class NavAgent;

class Navigation final : public System {
 public:
  // Created on first use and registered with the world.
  static Navigation& Get();

  // Builds the mesh and a fresh crowd; enabled agents join it from where their nodes are.
  // A rebuild replaces both. False (and a log line) when the build fails, leaving no mesh.
  static bool Build(const NavMeshSettings& settings);
  // As Build, from data made ahead when it was made for these settings (a build takes tens of
  // milliseconds); otherwise, or when Detour rejects the data, it builds (with a log line).
  static bool Load(const NavMeshSettings& settings, const NavBake& bake);
  // A fresh crowd on the same mesh (agents rejoin in the order they were enabled): the same
  // moves then replay the same way, whatever agents came and went before.
  static void ResetCrowd();
  // Drops the mesh and the crowd; enabled agents stay inert until the next Build.
  static void Clear();
  static bool IsBuilt();
  static const NavMesh* Mesh();

  // Nearest point on the mesh within maxDist of pos; false when there is none or no mesh.
  static bool SamplePosition(const Vec3& pos, float maxDist, Vec3& out);
  // True when the straight segment between the two points stays on the mesh.
  static bool HasStraightPath(const Vec3& from, const Vec3& to);

  // Agents currently in the crowd.
  int AgentCount() const;

  void AfterUpdate(float dt) override;
  // Drops the mesh and the crowd, as Clear.
  void Reset() override;

  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

 private:
  friend class NavAgent;

  Navigation();
  // The instance if it exists, without creating it (agents die after it at exit).
  static Navigation* Existing();
  bool BuildNow(const NavMeshSettings& settings);
  bool Install(std::unique_ptr<NavMesh> mesh);
  void MakeCrowd();
  // Each agent's nearest others within its query range.
  void FindNeighbours();
  // Overlapping agents push each other apart (a share of the overlap, a few passes).
  void ResolveContacts();
  void ClearNow();
  void Attach(NavAgent* agent);
  void Detach(NavAgent* agent);
  void Join(NavAgent* agent);
  void Leave(NavAgent* agent);

  std::unique_ptr<NavMesh> mesh_;
  std::vector<NavAgent*> enabled_;  // enabled agents, in the crowd or waiting for a mesh
  std::vector<NavAgent*> slots_;    // crowd index -> agent; the lowest free index is reused
  std::vector<NavAgent*> stepping_; // this step's agents, in slot order
  std::vector<Vec3> pushes_;
  struct Near {
    float x, z, y, halfHeight, range2;
  };
  std::vector<Near> near_;
};
