#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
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
// A destination that moved less than this since the last request keeps the current plan:
// followers of moving targets ask every frame, and each new plan costs mesh queries.
constexpr float kSameDestination = 0.25f;
// Destinations are first looked for close by; the whole mesh only when that fails.
const Vec3 kNearDestinationExtents{2.0f, 4.0f, 2.0f};
// A turn of the path this close counts as passed.
constexpr float kCornerReached = 0.1f;
// While turns lie ahead, or a mesh edge stops the agent, its path is planned again this often
// from where it is (others may have pushed it off the line).
constexpr float kReplanSeconds = 0.25f;
constexpr float kBlockedDistance = 0.01f;
constexpr int kMaxPathPolys = 64;
constexpr int kMaxCorners = 16;

// Plain square roots: std::hypot's overflow care showed up in the frame profile.
float DistXZ(float dx, float dz) { return std::sqrt(dx * dx + dz * dz); }
float DistXZ(const Vec3& a, const Vec3& b) { return DistXZ(a.x - b.x, a.z - b.z); }
Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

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

float NavAgent::Radius() const {
  const CrowdSettings& cs = Mesh()->Settings().crowd;
  return std::clamp(radius, 0.05f, std::max(0.05f, cs.maxAgentRadius));
}

float NavAgent::QueryRange() const { return Radius() * std::max(1.0f, Mesh()->Settings().crowd.collisionRangeRadii); }

// ---- crowd membership ----
void NavAgent::Joined(int slot, const Vec3& position, unsigned poly) {
  slot_ = slot;
  hasPath_ = false;
  standingAtRequest_ = false;
  pos_ = position;
  poly_ = poly;
  vel_ = wanted_ = Vec3(0.0f);
  neighbourCount_ = 0;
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
  corners_.clear();
  vel_ = wanted_ = Vec3(0.0f);
  neighbourCount_ = 0;
}

// Standing wants a zero velocity: the agent brakes to a halt where it is.
void NavAgent::Stand() { corners_.clear(); }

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
  goal_ = onMesh;
  destination_ = {onMesh.x, mesh->SurfaceY(), onMesh.z};
  if (DistXZ(AgentPosition(), destination_) <= std::max(0.0f, stoppingDistance) + kArriveSlack) {
    hasPath_ = false;  // already there
    Stand();
    return true;
  }
  hasPath_ = Plan();
  if (!hasPath_) {
    Log::Debug(Label() + ": no path to the destination");
    Stand();
    return false;
  }
  // The planned end: differs from the request when the request was unreachable.
  destination_ = {corners_.back().x, mesh->SurfaceY(), corners_.back().z};
  return true;
}

bool NavAgent::Plan() {
  const NavMesh* mesh = Mesh();
  const dtNavMeshQuery& q = mesh->Query();
  replanIn_ = kReplanSeconds;
  corners_.clear();
  const float start[3] = {pos_.x, pos_.y, pos_.z};
  float end[3] = {goal_.x, goal_.y, goal_.z};
  if (poly_ == targetPoly_) {  // one convex polygon: the straight line stays on it
    corners_.push_back(goal_);
    return true;
  }
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(q.findPath(poly_, targetPoly_, start, end, &mesh->Filter(), path, &count, kMaxPathPolys)) ||
      count == 0)
    return false;
  // Unreachable: to the nearest point of the polygon the search got closest to.
  if (path[count - 1] != targetPoly_ && dtStatusFailed(q.closestPointOnPoly(path[count - 1], end, end, nullptr)))
    return false;
  float points[kMaxCorners * 3];
  int n = 0;
  if (dtStatusFailed(q.findStraightPath(start, end, path, count, points, nullptr, nullptr, &n, kMaxCorners)) || n == 0)
    return false;
  // The first point is the start; the last is the end (or as far as the corners reach).
  for (int i = 1; i < n; ++i) corners_.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  if (corners_.empty()) corners_.push_back({end[0], end[1], end[2]});
  return true;
}

void NavAgent::SetSpeed(float metresPerSecond) { speed = metresPerSecond; }

Vec3 NavAgent::Velocity() const { return slot_ < 0 ? Vec3(0.0f) : vel_; }

Vec3 NavAgent::AgentPosition() const {
  if (slot_ < 0) return GetNode() ? GetNode()->Position() : Vec3(0.0f);
  return {pos_.x, Mesh()->SurfaceY(), pos_.z};
}

float NavAgent::RemainingDistance() const {
  if (slot_ < 0 || !hasPath_ || corners_.empty()) return 0.0f;
  float d = DistXZ(pos_, corners_[0]);
  for (size_t i = 1; i < corners_.size(); ++i) d += DistXZ(corners_[i - 1], corners_[i]);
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
  pos_ = onMesh;
  poly_ = ref;
  vel_ = wanted_ = Vec3(0.0f);
  neighbourCount_ = 0;
  const Vec3 placed{onMesh.x, mesh->SurfaceY(), onMesh.z};
  standingAtRequest_ = false;  // standing somewhere else now
  if (updatePosition) WriteNode(placed);
  lastWritten_ = placed;
  if (hasPath_)
    RequestTarget(destination_);  // the old plan was made from elsewhere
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
  maxSpeed_ = maxSpeed;
  radius_ = Radius();
  range_ = QueryRange();
}

void NavAgent::PlanVelocity() {
  wanted_ = Vec3(0.0f);
  if (!hasPath_ || corners_.empty() || maxSpeed_ <= 0.0f) return;
  // Turns already passed drop out; the end stays.
  while (corners_.size() > 1 && DistXZ(pos_, corners_[0]) <= kCornerReached) corners_.erase(corners_.begin());
  Vec3 dir = Flat(corners_[0] - pos_);
  const float len0 = glm::length(dir);
  if (Mesh()->Settings().crowd.anticipateTurns && corners_.size() > 1) {
    // Aim part way toward the turn after: the agent rounds the corner instead of stopping at it.
    Vec3 after = Flat(corners_[1] - pos_);
    const float len1 = glm::length(after);
    if (len1 > 0.001f) after /= len1;
    dir -= after * (len0 * 0.5f);
  }
  const float len = glm::length(dir);
  if (len < 1e-4f) return;
  // Slows down over the last two radii to the end.
  const float slowDown = radius_ * 2.0f;
  const float scale = corners_.size() == 1 ? std::min(len0, slowDown) / slowDown : 1.0f;
  wanted_ = dir * (maxSpeed_ * scale / len);
}

void NavAgent::AddNeighbour(NavAgent* o, float d) {
  int at = neighbourCount_;
  while (at > 0 && neighbourDist_[static_cast<size_t>(at - 1)] > d) --at;
  if (at >= kMaxNeighbours) return;
  for (int k = std::min(neighbourCount_, kMaxNeighbours - 1); k > at; --k) {
    neighbourDist_[static_cast<size_t>(k)] = neighbourDist_[static_cast<size_t>(k - 1)];
    neighbours_[static_cast<size_t>(k)] = neighbours_[static_cast<size_t>(k - 1)];
  }
  neighbourDist_[static_cast<size_t>(at)] = d;
  neighbours_[static_cast<size_t>(at)] = o;
  neighbourCount_ = std::min(neighbourCount_ + 1, kMaxNeighbours);
}

void NavAgent::Separate() {
  const float range = range_;
  const auto& dist = neighbourDist_;
  chosen_ = wanted_;
  // A standing agent wants nothing and keeps it so: only contact moves it.
  if (neighbourCount_ == 0 || maxSpeed_ <= 0.0f || glm::length(wanted_) <= 0.0f) return;
  const CrowdSettings& cs = Mesh()->Settings().crowd;
  if (!cs.separation || cs.separationWeight <= 0.0f) return;
  Vec3 push(0.0f);
  for (int i = 0; i < neighbourCount_; ++i) {
    const Vec3 diff = Flat(pos_ - neighbours_[static_cast<size_t>(i)]->pos_);
    const float d = dist[static_cast<size_t>(i)];
    if (d < 1e-3f) continue;
    const float w = cs.separationWeight * (1.0f - (d / range) * (d / range));
    push += diff * (w / d);
  }
  wanted_ += push / static_cast<float>(neighbourCount_);
  // Over the speed limit: back under it, by the square of the excess (firmly when pushed hard).
  const float s2 = glm::dot(wanted_, wanted_);
  const float max2 = maxSpeed_ * maxSpeed_;
  if (s2 > max2) wanted_ *= max2 / s2;
  chosen_ = wanted_;
}

namespace {
// Velocity sampling around the wanted velocity: each candidate is scored by how far it strays
// from the wanted and the current velocity, by which side it passes others, and by how soon it
// would touch one (neighbours keep their velocities, each side taking half the avoiding).
constexpr float kVelBias = 0.5f;
constexpr float kWeightWanted = 2.0f;
constexpr float kWeightCurrent = 0.75f;  // favours the current velocity: damps jitter between samples
constexpr float kWeightSide = 0.75f;
constexpr float kWeightImpact = 2.5f;
constexpr int kDivs = 5;
constexpr int kRings = 2;
constexpr int kPatternSize = 1 + kDivs * kRings;

float Cross2D(const Vec3& a, const Vec3& b) { return b.x * a.z - a.x * b.z; }
float Dot2D(const Vec3& a, const Vec3& b) { return a.x * b.x + a.z * b.z; }

// Times at which a circle moving at v from c0 first and last touches one standing at c1.
bool Sweep(const Vec3& c0, float r0, const Vec3& v, const Vec3& c1, float r1, float& tmin, float& tmax) {
  const Vec3 s = c1 - c0;
  const float r = r0 + r1;
  const float c = Dot2D(s, s) - r * r;
  float a = Dot2D(v, v);
  if (a < 1e-4f) return false;  // not moving
  const float b = Dot2D(v, s);
  const float d = b * b - a * c;
  if (d < 0.0f) return false;
  a = 1.0f / a;
  const float rd = std::sqrt(d);
  tmin = (b - rd) * a;
  tmax = (b + rd) * a;
  return true;
}
}  // namespace

void NavAgent::Avoid() {
  const CrowdSettings& cs = Mesh()->Settings().crowd;
  const float vmax = maxSpeed_;
  if (!cs.avoidance || neighbourCount_ == 0 || vmax <= 0.0f || glm::length(wanted_) <= 0.0f) return;
  const float horizon = std::max(0.01f, cs.avoidanceHorizon);
  const float r = radius_;
  struct Other {
    Vec3 p, vel, dp, np;
    float radius;
  };
  std::array<Other, kMaxNeighbours> others;
  for (int i = 0; i < neighbourCount_; ++i) {
    const NavAgent* o = neighbours_[static_cast<size_t>(i)];
    Other& c = others[static_cast<size_t>(i)];
    c.p = o->pos_;
    c.vel = o->vel_;
    c.radius = o->radius_;
    c.dp = Flat(c.p - pos_);
    const float len = glm::length(c.dp);
    if (len > 1e-6f) c.dp /= len;
    // The side to pass on: where the other is heading relative to us.
    const Vec3 dv = Flat(o->wanted_ - wanted_);
    c.np = Cross2D(c.dp, dv) < 0.01f ? Vec3(-c.dp.z, 0.0f, c.dp.x) : Vec3(c.dp.z, 0.0f, -c.dp.x);
  }
  // The pattern: the centre and rings of kDivs directions, turned to the wanted direction,
  // every other ring offset by half a step.
  std::array<Vec2, kPatternSize> pattern;
  int n = 0;
  pattern[static_cast<size_t>(n++)] = Vec2(0.0f);
  const float step = glm::two_pi<float>() / static_cast<float>(kDivs);
  const float yaw0 = std::atan2(wanted_.z, wanted_.x);
  for (int j = 0; j < kRings; ++j) {
    const float ring = static_cast<float>(kRings - j) / static_cast<float>(kRings);
    const float base = yaw0 + (j % 2 ? step * 0.5f : 0.0f);
    for (int i = 0; i < kDivs; ++i) {
      // Alternately right and left of the base direction, nearest first.
      const int k = (i + 1) / 2 * (i % 2 ? -1 : 1);
      const float yaw = base + step * static_cast<float>(k);
      pattern[static_cast<size_t>(n++)] = Vec2(std::cos(yaw), std::sin(yaw)) * ring;
    }
  }
  const float spread = vmax * (1.0f - kVelBias);
  const Vec3 centre = wanted_ * kVelBias;
  float best = FLT_MAX;
  Vec3 bestVel(0.0f);
  for (const Vec2& pt : pattern) {
    const Vec3 cand{centre.x + pt.x * spread, 0.0f, centre.z + pt.y * spread};
    if (cand.x * cand.x + cand.z * cand.z > (vmax + 0.001f) * (vmax + 0.001f)) continue;
    const float vpen = kWeightWanted * DistXZ(cand, wanted_) / vmax;
    const float vcpen = kWeightCurrent * DistXZ(cand, vel_) / vmax;
    // Beyond this time of impact the candidate cannot beat the best so far.
    const float threshold = (kWeightImpact / (best - vpen - vcpen) - 0.1f) * horizon;
    if (threshold - horizon > -FLT_EPSILON) continue;
    float tmin = horizon, side = 0.0f;
    bool beaten = false;
    for (int i = 0; i < neighbourCount_ && !beaten; ++i) {
      const Other& c = others[static_cast<size_t>(i)];
      const Vec3 vab = cand * 2.0f - vel_ - c.vel;
      side += std::clamp(std::min(Dot2D(c.dp, vab) * 0.5f + 0.5f, Dot2D(c.np, vab) * 2.0f), 0.0f, 1.0f);
      float t0 = 0.0f, t1 = 0.0f;
      if (!Sweep(pos_, r, vab, c.p, c.radius, t0, t1)) continue;
      if (t0 < 0.0f && t1 > 0.0f) t0 = -t0 * 0.5f;  // already touching: the more to avoid
      if (t0 >= 0.0f && t0 < tmin) {
        tmin = t0;
        beaten = tmin < threshold;
      }
    }
    if (beaten) continue;
    const float penalty = vpen + vcpen + kWeightSide * side / static_cast<float>(neighbourCount_) +
                          kWeightImpact / (0.1f + tmin / horizon);
    if (penalty < best) {
      best = penalty;
      bestVel = cand;
    }
  }
  chosen_ = bestVel;
}

void NavAgent::Integrate(float dt) {
  const float maxDelta = std::max(0.0f, acceleration) * dt;
  Vec3 dv = Flat(chosen_ - vel_);
  const float ds = glm::length(dv);
  if (ds > maxDelta) dv *= maxDelta / ds;
  vel_ += dv;
  if (glm::length(vel_) > 1e-4f)
    next_ = pos_ + vel_ * dt;
  else {
    vel_ = Vec3(0.0f);
    next_ = pos_;
  }
}

void NavAgent::MoveOnMesh(float dt) {
  bool blocked = false;
  if (DistXZ(next_, pos_) > 0.0f) {
    const NavMesh* mesh = Mesh();
    const float from[3] = {pos_.x, pos_.y, pos_.z};
    const float to[3] = {next_.x, pos_.y, next_.z};
    float result[3];
    dtPolyRef visited[16];
    int n = 0;
    // Most steps end inside the polygon they start on: that is Detour's own first test, and
    // its answer (the end point, the same polygon), without setting up its search.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    float verts[DT_VERTS_PER_POLYGON * 3];
    bool inside = false;
    if (dtStatusSucceed(mesh->Detour()->getTileAndPolyByRef(poly_, &tile, &poly))) {
      for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
      inside = dtPointInPolygon(to, verts, poly->vertCount);
    }
    if (inside) {
      dtVcopy(result, to);
      visited[0] = poly_;
      n = 1;
    }
    if (inside || (dtStatusSucceed(mesh->Query().moveAlongSurface(poly_, from, to, &mesh->Filter(), result, visited,
                                                                    &n, 16)) &&
                   n > 0)) {
      // The walkable ground is one plane: the height stays the one the agent was placed at.
      poly_ = visited[n - 1];
      blocked = DistXZ(next_.x - result[0], next_.z - result[2]) > kBlockedDistance;
      pos_ = {result[0], pos_.y, result[2]};
    }
  }
  // Turns ahead, or an edge in the way: the plan was made from a line the agent may have left.
  replanIn_ -= dt;
  if (hasPath_ && replanIn_ <= 0.0f && (blocked || corners_.size() > 1) && !Plan()) {
    Log::Debug(Label() + ": no path to the destination");
    ResetPath();
  }
}

void NavAgent::AfterCrowdStep(float dt) {
  if (hasPath_) {
    // Arrived once slow and braking from the current speed ends within stoppingDistance.
    const float v = glm::length(Velocity());
    const float braking = acceleration > 0.0f ? v * v / (2.0f * acceleration) : 0.0f;
    if (v <= kArriveSpeed && RemainingDistance() - braking <= std::max(0.0f, stoppingDistance) + kArriveSlack)
      ResetPath();
  } else if (standingAtRequest_ && DistXZ(pos_, destination_) >
                                       std::max(0.0f, stoppingDistance) + kArriveSlack + kSameDestination) {
    // Pushed off the spot it stood at by others: the same request walks it back.
    standingAtRequest_ = false;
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
  // Yaw only: agents stay upright on the flat mesh. The node's yaw is worked out again only
  // when its rotation changed.
  if (n->Rotation() != yawOf_) {
    yawOf_ = n->Rotation();
    yaw_ = math::YawOf(n->Forward());
  }
  const float yaw = yaw_;
  const float delta = std::remainder(math::YawOf(v) - yaw, 360.0f);
  if (std::abs(delta) < 1e-3f) return;  // running straight: leave the node alone
  const float maxStep = std::max(0.0f, angularSpeed) * dt;
  n->SetRotation(math::AngleAxis(yaw + std::clamp(delta, -maxStep, maxStep), math::kUp));
}
