#pragma once
// The navigation service: one mesh and one Detour crowd per process. The crowd steps after
// every component's OnUpdate, then the agents' nodes take their new positions.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

class NavAgent;
class dtCrowd;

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
  // A fresh crowd on the same mesh: the same moves then replay the same way, whatever
  // agents came and went before.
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
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  Navigation();
  // The instance if it exists, without creating it (agents die after it at exit).
  static Navigation* Existing();
  bool BuildNow(const NavMeshSettings& settings);
  bool Install(std::unique_ptr<NavMesh> mesh);
  bool MakeCrowd();
  void ClearNow();
  void Attach(NavAgent* agent);
  void Detach(NavAgent* agent);
  void Join(NavAgent* agent);
  void Leave(NavAgent* agent);

  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavAgent*> enabled_;  // enabled agents, in the crowd or waiting for a mesh
  std::vector<NavAgent*> slots_;    // crowd index -> agent; Detour reuses freed indices
};
