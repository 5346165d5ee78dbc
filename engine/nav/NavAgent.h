#pragma once
// A node that walks the navigation mesh as a member of the navigation service's crowd.
// Enabled agents are in the crowd; disabled ones leave it and no longer move their node.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class NavMesh;

class NavAgent : public Component {
 public:
  // Read by the crowd every frame, so they may be changed at any time.
  float speed = 3.5f;            // m/s
  float acceleration = 8.0f;     // m/s^2
  float angularSpeed = 360.0f;   // deg/s, for updateRotation
  float stoppingDistance = 0.0f; // m short of the destination where the agent halts
  float radius = 0.5f;           // clamped to the crowd's maxAgentRadius
  float height = 2.0f;
  bool updatePosition = true;    // the agent moves its node
  bool updateRotation = true;    // the agent turns its node toward its motion
  bool isStopped = false;        // brakes to a halt but keeps the path

  // Heads for the reachable point of the mesh nearest to `target`. False when the agent is
  // not on a mesh (disabled, or none built).
  bool SetDestination(const Vec3& target);
  // The point the agent is heading for (or last headed for), on the mesh.
  Vec3 Destination() const { return destination_; }
  void SetSpeed(float metresPerSecond);
  // Actual velocity after avoidance and acceleration limits.
  Vec3 Velocity() const;
  // Along the path to the destination; 0 without a path.
  float RemainingDistance() const;
  // From SetDestination until arrival, ResetPath, or the agent leaving the crowd.
  bool HasPath() const { return hasPath_; }
  // Teleports onto the mesh near `position`, keeping the destination. False when the
  // agent is not on a mesh or nothing walkable is near.
  bool Warp(const Vec3& position);
  // Drops the path; the agent brakes to a halt.
  void ResetPath();
  // In the crowd (enabled, with a mesh built).
  bool IsOnNavMesh() const { return slot_ >= 0; }
  // The crowd's position of the agent (differs from the node's when updatePosition is off).
  Vec3 AgentPosition() const;

  void OnEnable() override;
  void OnDisable() override;
  ~NavAgent() override;

 private:
  friend class Navigation;
  static const NavMesh* Mesh();
  void Joined(int slot, const Vec3& position, unsigned poly);
  void Left();
  void BeforeCrowdStep();
  // The velocity the agent wants this step, along its path (before its neighbours).
  void PlanVelocity();
  // Keeps the kMaxNeighbours nearest agents offered, nearest first (the earlier offered on a tie).
  void AddNeighbour(NavAgent* other, float distance);
  // The neighbours push the wanted velocity away (separation).
  void Separate();
  // Picks the velocity to head for: the wanted one bent off collision courses with the neighbours.
  void Avoid();
  // Accelerates toward the wanted velocity; the new position is next_.
  void Integrate(float dt);
  // Moves from the position to next_ along the mesh's surface, sliding along its edges.
  void MoveOnMesh(float dt);
  void AfterCrowdStep(float dt);
  void TurnTowardMotion(float dt);
  float Radius() const;
  float QueryRange() const;
  void Stand();
  bool RequestTarget(const Vec3& target);
  // Plans the corners from the current position to goal_; false when there is no path.
  bool Plan();
  void WriteNode(const Vec3& position);
  std::string Label() const;

  // Search box for placing an agent on the mesh (joining, warping).
  // Wide enough that a node left off the mesh (walked into a walled corner under the
  // user's control, say) still finds the nearest walkable point when its agent comes back.
  static inline const Vec3 kPlaceExtents{30.0f, 10.0f, 30.0f};
  static constexpr int kMaxNeighbours = 6;

  int slot_ = -1;  // crowd index, -1 when not in the crowd
  bool hasPath_ = false;
  bool standingAtRequest_ = false;  // the last request found the agent already there
  Vec3 destination_{0.0f};
  Vec3 requested_{0.0f};    // the last SetDestination argument, to skip repeated requests
  unsigned targetPoly_ = 0;  // polygon of the last destination: where the next one is looked for first
  Vec3 lastWritten_{0.0f};  // node position the agent last wrote, to spot moves by other code

  // The crowd's state of the agent.
  Vec3 pos_{0.0f};   // on the mesh, at Detour's height
  unsigned poly_ = 0;  // the polygon under pos_
  Vec3 vel_{0.0f};
  Vec3 wanted_{0.0f};  // this step's wanted velocity (read by neighbours as they avoid)
  Vec3 chosen_{0.0f};  // the velocity avoidance picked
  Vec3 next_{0.0f};    // this step's position before the mesh's edges
  float maxSpeed_ = 0.0f;  // this step's speed limit (braking, isStopped)
  float radius_ = 0.0f;    // this step's Radius() and QueryRange()
  float range_ = 0.0f;
  Vec3 goal_{0.0f};        // the planned end, at Detour's height
  std::vector<Vec3> corners_;  // the path's turns and its end, from the next one on
  float replanIn_ = 0.0f;      // seconds until the turns ahead are planned again
  std::array<NavAgent*, kMaxNeighbours> neighbours_{};
  std::array<float, kMaxNeighbours> neighbourDist_{};
  int neighbourCount_ = 0;
  Quat yawOf_{0.0f, 0.0f, 0.0f, 0.0f};  // the node rotation yaw_ was worked out for
  float yaw_ = 0.0f;
};
