#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"

namespace {
// Arrival tolerance beyond stoppingDistance, so the last centimetres are not crept at a crawl.
constexpr float kArriveSlack = 0.05f;
// Faster than this the agent still follows its path while braking, so it keeps to corners.
constexpr float kArriveSpeed = 1.0f;
// A node moved farther than this by other code between two frames has been placed.
constexpr float kPlacedDistance = 0.5f;
// Below this speed the heading is noise; the node keeps its rotation.
constexpr float kTurnMinSpeed = 0.1f;
// A repeated SetDestination this close to the last one keeps the current path.
// A destination that moved less than this since the last request keeps the current plan:
// followers of moving targets ask every frame, and each new plan costs mesh queries.
constexpr float kSameDestination = 0.25f;
// Destinations are first looked for close by; the whole mesh only when that fails.
const Vec3 kNearDestinationExtents{2.0f, 4.0f, 2.0f};

// Plain square roots: std::hypot's overflow care showed up in the frame profile.
float DistXZ(float dx, float dz) { return std::sqrt(dx * dx + dz * dz); }
float DistXZ(const Vec3& a, const Vec3& b) { return DistXZ(a.x - b.x, a.z - b.z); }
float DistXZ(const Vec3& a, const float* b) { return DistXZ(a.x - b[0], a.z - b[2]); }
float DistXZ(const float* a, const float* b) { return DistXZ(a[0] - b[0], a[2] - b[2]); }

}  // namespace

dtCrowd* NavAgent::Crowd() {
  Navigation* nav = Navigation::Existing();
  return nav ? nav->crowd_.get() : nullptr;
}
const NavMesh* NavAgent::Mesh() {
  Navigation* nav = Navigation::Existing();
  return nav ? nav->mesh_.get() : nullptr;
}

NavAgent::~NavAgent() {
  // Normally OnDisable has already detached; this covers teardown without hooks.
  if (Navigation* nav = Navigation::Existing()) nav->Detach(this);
}

void NavAgent::OnEnable() { Navigation::Get().Attach(this); }

void NavAgent::OnDisable() {
  if (Navigation* nav = Navigation::Existing()) nav->Detach(this);
}

std::string NavAgent::Label() const { return "NavAgent on '" + (GetNode() ? GetNode()->name : std::string()) + "'"; }

// ---- crowd membership ----
void NavAgent::Joined(int slot, const Vec3& position) {
  slot_ = slot;
  hasPath_ = false;
  standingAtRequest_ = false;
  Stand();
  const Vec3 p{position.x, Mesh()->SurfaceY(), position.z};
  destination_ = p;
  if (updatePosition) WriteNode(p);
  lastWritten_ = p;
}

void NavAgent::Left() {
  slot_ = -1;
  hasPath_ = false;
  standingAtRequest_ = false;
}

dtCrowdAgentParams NavAgent::Params(float maxSpeed) const {
  const CrowdSettings& cs = Mesh()->Settings().crowd;
  dtCrowdAgentParams p{};
  p.radius = std::clamp(radius, 0.05f, std::max(0.05f, cs.maxAgentRadius));
  p.height = std::max(0.1f, height);
  p.maxAcceleration = std::max(0.0f, acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * std::max(1.0f, cs.collisionRangeRadii);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = cs.separationWeight;
  // Avoidance only where it can matter: a standing agent plans a zero velocity whatever
  // it says, and with nobody near (last step's neighbours) it would only quantise the
  // path's velocity onto its sample pattern. Both cases also save most of its cost.
  const bool moving = hasPath_ && maxSpeed > 0.0f;
  const bool crowded = slot_ >= 0 && Crowd()->getAgent(slot_)->nneis > 0;
  constexpr unsigned char kSteerAround = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.updateFlags = moving && crowded ? cs.updateFlags : static_cast<unsigned char>(cs.updateFlags & ~kSteerAround);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = const_cast<NavAgent*>(this);
  return p;
}

void NavAgent::PushParams(float maxSpeed) {
  const dtCrowdAgentParams p = Params(maxSpeed);
  Crowd()->updateAgentParameters(slot_, &p);
}

// Standing is a zero-velocity request rather than a cleared target: the crowd then plans
// with a desired speed of 0, so avoidance can never pick a velocity for a standing agent.
void NavAgent::Stand() {
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  Crowd()->requestMoveVelocity(slot_, zero);
}

// ---- the game's calls ----
bool NavAgent::SetDestination(const Vec3& target) {
  if (slot_ < 0) return false;
  if (DistXZ(target, requested_) <= kSameDestination && (hasPath_ || standingAtRequest_)) return true;
  requested_ = target;
  const bool ok = RequestTarget(target);
  standingAtRequest_ = ok && !hasPath_;
  return ok;
}

bool NavAgent::RequestTarget(const Vec3& target) {
  const NavMesh* mesh = Mesh();
  Vec3 onMesh;
  dtPolyRef ref = 0;
  if (!mesh->FindNearest(target, kNearDestinationExtents, onMesh, &ref, targetPoly_) &&
      !mesh->FindNearest(target, mesh->WholeMeshExtents(), onMesh, &ref)) {
    Log::Debug(Label() + ": no walkable point near the destination");
    hasPath_ = false;
    Stand();
    return false;
  }
  targetPoly_ = ref;
  destination_ = {onMesh.x, mesh->SurfaceY(), onMesh.z};
  if (DistXZ(AgentPosition(), destination_) <= std::max(0.0f, stoppingDistance) + kArriveSlack) {
    hasPath_ = false;  // already there
    Stand();
    return true;
  }
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  hasPath_ = Crowd()->requestMoveTarget(slot_, ref, pos);
  return hasPath_;
}

void NavAgent::SetSpeed(float metresPerSecond) {
  speed = metresPerSecond;
  if (slot_ >= 0) PushParams(isStopped ? 0.0f : std::max(0.0f, speed));
}

Vec3 NavAgent::Velocity() const {
  if (slot_ < 0) return Vec3(0.0f);
  const float* v = Crowd()->getAgent(slot_)->vel;
  return {v[0], v[1], v[2]};
}

Vec3 NavAgent::AgentPosition() const {
  if (slot_ < 0) return GetNode() ? GetNode()->Position() : Vec3(0.0f);
  const float* p = Crowd()->getAgent(slot_)->npos;
  return {p[0], Mesh()->SurfaceY(), p[2]};
}

float NavAgent::RemainingDistance() const {
  if (slot_ < 0 || !hasPath_) return 0.0f;
  const dtCrowdAgent* ag = Crowd()->getAgent(slot_);
  const Vec3 pos = AgentPosition();
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return DistXZ(pos, destination_);  // path pending
  const float* target = ag->corridor.getTarget();
  if (ag->ncorners == 0) return DistXZ(pos, target);
  // Along the corners the crowd steers by; beyond the last one, straight to the target.
  float d = DistXZ(pos, &ag->cornerVerts[0]);
  for (int i = 1; i < ag->ncorners; ++i) d += DistXZ(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += DistXZ(&ag->cornerVerts[(ag->ncorners - 1) * 3], target);
  return d;
}

void NavAgent::ResetPath() {
  hasPath_ = false;
  standingAtRequest_ = false;
  if (slot_ >= 0) Stand();
}

bool NavAgent::Warp(const Vec3& position) {
  if (slot_ < 0) {
    Log::Debug(Label() + ": Warp needs the agent on a navigation mesh");
    return false;
  }
  const NavMesh* mesh = Mesh();
  Vec3 onMesh;
  dtPolyRef ref = 0;
  if (!mesh->FindNearest(position, kPlaceExtents, onMesh, &ref)) {
    Log::Debug(Label() + ": Warp found nothing walkable near the point");
    return false;
  }
  // Detour has no teleport: place the agent by hand and restart its corridor there.
  dtCrowdAgent* ag = Crowd()->getEditableAgent(slot_);
  const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
  dtVcopy(ag->npos, p);
  ag->corridor.reset(ref, p);
  ag->boundary.reset();
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ag->desiredSpeed = 0.0f;
  ag->nneis = 0;
  ag->ncorners = 0;
  ag->topologyOptTime = 0.0f;
  ag->targetReplanTime = 0.0f;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  const Vec3 placed{onMesh.x, mesh->SurfaceY(), onMesh.z};
  standingAtRequest_ = false;  // standing somewhere else now
  if (updatePosition) WriteNode(placed);
  lastWritten_ = placed;
  if (hasPath_)
    RequestTarget(destination_);  // the old request was planned from elsewhere
  else
    Stand();
  return true;
}

// ---- per frame ----
void NavAgent::WriteNode(const Vec3& position) {
  if (Node* n = GetNode()) n->SetPosition(position);
}

void NavAgent::BeforeCrowdStep() {
  if (updatePosition && GetNode() && DistXZ(GetNode()->Position(), lastWritten_) > kPlacedDistance)
    Warp(GetNode()->Position());
  float maxSpeed = isStopped ? 0.0f : std::max(0.0f, speed);
  if (hasPath_ && maxSpeed > 0.0f) {
    // Braking curve: the fastest speed that can still stop at stoppingDistance, so the
    // agent arrives without overshooting and turning back.
    const float left = std::max(0.0f, RemainingDistance() - std::max(0.0f, stoppingDistance));
    maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(0.0f, acceleration) * left));
  }
  PushParams(maxSpeed);
}

void NavAgent::AfterCrowdStep(float dt) {
  const dtCrowdAgent* ag = Crowd()->getAgent(slot_);
  if (hasPath_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      Log::Debug(Label() + ": no path to the destination");
      ResetPath();
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // The planned end: differs from the request when the request was unreachable.
      const float* t = ag->corridor.getTarget();
      destination_ = {t[0], Mesh()->SurfaceY(), t[2]};
      // Arrived once slow and braking from the current speed ends within stoppingDistance.
      const float v = glm::length(Velocity());
      const float braking = acceleration > 0.0f ? v * v / (2.0f * acceleration) : 0.0f;
      if (v <= kArriveSpeed && RemainingDistance() - braking <= std::max(0.0f, stoppingDistance) + kArriveSlack)
        ResetPath();
    }
  }
  const Vec3 pos = AgentPosition();
  if (updatePosition) WriteNode(pos);
  // Tracked even when the node is not moved, so turning updatePosition back on only
  // counts as a placement if the node really is far from the agent.
  lastWritten_ = pos;
  if (updateRotation) TurnTowardMotion(dt);
}

void NavAgent::TurnTowardMotion(float dt) {
  Node* n = GetNode();
  const Vec3 v = Velocity();
  if (!n || DistXZ(v.x, v.z) <= kTurnMinSpeed) return;
  // Yaw only: agents stay upright on the flat mesh.
  const float yaw = math::YawOf(n->Forward());
  const float delta = std::remainder(math::YawOf(v) - yaw, 360.0f);
  if (std::abs(delta) < 1e-3f) return;  // running straight: leave the node alone
  const float maxStep = std::max(0.0f, angularSpeed) * dt;
  n->SetRotation(math::AngleAxis(yaw + std::clamp(delta, -maxStep, maxStep), math::kUp));
}
