/*
 * Owns the one navigation mesh and the crowd walking on it, and moves that crowd once per update.
 * An agent stays in enabled_ from Attach to Detach and also holds an index in slots_ while it is
 * in the crowd, so a new mesh can take back agents that the old one dropped. A step runs in phases
 * over the whole crowd: velocities are planned, neighbours found, steering and contacts applied,
 * and the result is moved on the mesh.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"

namespace {
// Overlapping agents are pushed apart by this share of the overlap per pass, a few passes a step.
constexpr float kResolveShare = 0.35f;
// Two agents touching only each other both move 0.35 of the overlap, so 0.3 of it is left after
// one pass and under 1% after four.
constexpr int kResolvePasses = 4;
// Set while the static in Get() is alive and null before and after, which lets Existing() answer
// without creating it.
Navigation* instance = nullptr;
}  // namespace

Navigation::Navigation() {
  instance = this;
  World::Get().AddSystem(this);
}

// Agents still in the crowd are told to leave while the mesh exists; the pointer goes null last.
Navigation::~Navigation() {
  ClearNow();
  enabled_.clear();
  instance = nullptr;
}

Navigation& Navigation::Get() {
  static Navigation nav;
  return nav;
}

Navigation* Navigation::Existing() { return instance; }

bool Navigation::Build(const NavMeshSettings& settings) { return Get().BuildNow(settings); }
void Navigation::Clear() { Get().ClearNow(); }
bool Navigation::IsBuilt() { return Get().mesh_ != nullptr; }
const NavMesh* Navigation::Mesh() { return Get().mesh_.get(); }

bool Navigation::SamplePosition(const Vec3& pos, float maxDist, Vec3& out) {
  const NavMesh* m = Mesh();
  return m && m->SamplePosition(pos, maxDist, out);
}

void Navigation::Reset() { ClearNow(); }

bool Navigation::HasStraightPath(const Vec3& from, const Vec3& to) {
  const NavMesh* m = Mesh();
  return m && m->HasStraightPath(from, to);
}

int Navigation::AgentCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](NavAgent* a) { return a != nullptr; }));
}

bool Navigation::Load(const NavMeshSettings& settings, const NavBake& bake) {
  const std::vector<uint8_t> want = NavMesh::Fingerprint(settings);
  // The four-iterator form also compares lengths, so a shorter or empty fingerprint counts as a
  // mismatch.
  if (!std::equal(want.begin(), want.end(), bake.fingerprint.begin(), bake.fingerprint.end())) {
    Log::Debug("Navigation: the kept mesh was made for other settings; building it");
    return Build(settings);
  }
  Navigation& nav = Get();
  nav.ClearNow();
  std::unique_ptr<NavMesh> mesh = NavMesh::FromData(settings, bake.data);
  if (!mesh) {
    Log::Debug("Navigation: the kept mesh cannot be used; building it");
    return Build(settings);
  }
  return nav.Install(std::move(mesh));
}

bool Navigation::BuildNow(const NavMeshSettings& settings) {
  // Clearing comes first so that a failed build leaves no mesh instead of the old one.
  ClearNow();
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(settings);
  return Install(std::move(mesh));
}

// The mesh must be in place before MakeCrowd, which reads its settings and places agents on it.
bool Navigation::Install(std::unique_ptr<NavMesh> mesh) {
  if (!mesh) return false;
  mesh_ = std::move(mesh);
  MakeCrowd();
  Log::Debug("Navigation: mesh built with " + std::to_string(mesh_->PolygonCount()) + " polygons");
  return true;
}

void Navigation::MakeCrowd() {
  // This overwrites the slots without telling their agents, so callers make everyone leave first.
  // A maxAgents of zero or less still gives one slot.
  slots_.assign(static_cast<size_t>(std::max(1, mesh_->Settings().crowd.maxAgents)), nullptr);
  // Agents enabled while there was no crowd join now, from where their nodes are.
  const std::vector<NavAgent*> waiting = enabled_;
  // With all slots empty, agents take indices in the order they were enabled, skipping those that
  // find no place on the mesh.
  for (NavAgent* a : waiting) Join(a);
}

void Navigation::ResetCrowd() {
  Navigation& nav = Get();
  if (!nav.mesh_) return;
  // Leave nulls entries but does not resize slots_, so the loop stays valid.
  for (NavAgent* a : nav.slots_)
    if (a) nav.Leave(a);
  nav.MakeCrowd();
}

// Agents leave before the mesh is destroyed. enabled_ is kept for the next mesh, and a second call
// finds nothing to do.
void Navigation::ClearNow() {
  for (NavAgent* a : slots_)
    if (a) Leave(a);
  slots_.clear();
  mesh_.reset();
}

// A repeated call is ignored. The agent stays listed even when Join turns it away, so it gets
// another try when the next crowd is made.
void Navigation::Attach(NavAgent* agent) {
  if (std::find(enabled_.begin(), enabled_.end(), agent) != enabled_.end()) return;
  enabled_.push_back(agent);
  Join(agent);
}

void Navigation::Detach(NavAgent* agent) {
  if (agent->slot_ >= 0) Leave(agent);
  std::erase(enabled_, agent);
}

// A slot is taken only after the mesh, the place and the free index are all found, so an early
// return leaves the crowd unchanged.
void Navigation::Join(NavAgent* agent) {
  if (!mesh_) {
    Log::Debug(agent->Label() + ": no navigation mesh is built; the agent stays inert until one is");
    return;
  }
  const Vec3 at = agent->GetNode()->Position();
  Vec3 onMesh;
  dtPolyRef poly = 0;
  if (!mesh_->FindNearest(at, NavAgent::kPlaceExtents, onMesh, &poly)) {
    Log::Debug(agent->Label() + ": nothing walkable near (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ", " + std::to_string(at.z) + "); the agent stays inert");
    return;
  }
  const auto free = std::find(slots_.begin(), slots_.end(), nullptr);
  if (free == slots_.end()) {
    Log::Debug(agent->Label() + ": the crowd is full (" + std::to_string(slots_.size()) +
               " agents); the agent stays inert");
    return;
  }
  *free = agent;
  agent->Joined(static_cast<int>(free - slots_.begin()), onMesh, poly);
}

void Navigation::Leave(NavAgent* agent) {
  const int slot = agent->slot_;
  if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) slots_[static_cast<size_t>(slot)] = nullptr;
  agent->Left();
}

void Navigation::AfterUpdate(float dt) {
  if (!mesh_ || dt <= 0.0f) return;  // paused time moves nobody
  for (NavAgent* a : slots_)
    if (a) a->BeforeCrowdStep();  // may warp: every agent's place is settled before any steers
  // Gathered after the warps, this list has no null entries and fixes who takes part in the
  // remaining phases.
  stepping_.clear();
  for (NavAgent* a : slots_)
    if (a) stepping_.push_back(a);
  for (NavAgent* a : stepping_) a->PlanVelocity();
  FindNeighbours();
  for (NavAgent* a : stepping_) a->Separate();
  for (NavAgent* a : stepping_) a->Avoid();
  for (NavAgent* a : stepping_) a->Integrate(dt);
  // Contacts change next_, so they come before MoveOnMesh; pushes applied after it could carry
  // agents off the mesh.
  ResolveContacts();
  for (NavAgent* a : stepping_) a->MoveOnMesh(dt);
  for (NavAgent* a : stepping_) a->AfterCrowdStep(dt);
}

void Navigation::FindNeighbours() {
  // Each pair once, from packed copies of what the test reads; every agent is offered the
  // others in crowd order.
  const size_t n = stepping_.size();
  near_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    NavAgent* a = stepping_[i];
    a->neighbourCount_ = 0;
    near_[i] = {a->pos_.x, a->pos_.z, a->pos_.y, a->height * 0.5f, a->range_ * a->range_};
  }
  for (size_t i = 0; i < n; ++i) {
    const Near& a = near_[i];
    for (size_t j = i + 1; j < n; ++j) {
      const Near& b = near_[j];
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float d2 = dx * dx + dz * dz;
      // Ranges differ per agent, so a pair is dropped only when it is too far for both. At
      // distance 10 with ranges 12 and 6, the first agent is offered the second but not the other
      // way round.
      if (d2 > a.range2 && d2 > b.range2) continue;
      // Agents whose bodies do not overlap in height ignore each other: two of height 2 stop being
      // neighbours once 2 apart vertically.
      if (std::abs(b.y - a.y) >= a.halfHeight + b.halfHeight) continue;
      const float d = std::sqrt(d2);
      if (d2 <= a.range2) stepping_[i]->AddNeighbour(stepping_[j], d);
      if (d2 <= b.range2) stepping_[j]->AddNeighbour(stepping_[i], d);
    }
  }
}

// Each pass computes every push from the same next_ positions and applies them together
// afterwards, so no agent sees another half moved. Only pairs recorded by FindNeighbours are
// tested.
void Navigation::ResolveContacts() {
  std::vector<Vec3>& push = pushes_;
  push.assign(stepping_.size(), Vec3(0.0f));
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    bool any = false;
    for (size_t i = 0; i < stepping_.size(); ++i) {
      NavAgent* a = stepping_[i];
      Vec3 sum(0.0f);
      int touching = 0;
      for (int k = 0; k < a->neighbourCount_; ++k) {
        const NavAgent* o = a->neighbours_[static_cast<size_t>(k)];
        const float reach = a->radius_ + o->radius_;
        Vec3 diff{a->next_.x - o->next_.x, 0.0f, a->next_.z - o->next_.z};
        const float d2 = glm::dot(diff, diff);
        if (d2 > reach * reach) continue;
        const float d = std::sqrt(d2);
        if (d < 1e-4f) {
          // On the same spot: apart sideways to the motion, the lower slot to one side.
          const Vec3 side{a->wanted_.z, 0.0f, -a->wanted_.x};
          sum += (a->slot_ > o->slot_ ? -side : side) * 0.01f;
        } else {
          // diff / d is the unit direction away from the other agent. With radii of 0.5 and
          // centres 0.8 apart the overlap is 0.2, so each agent moves 0.07 and the distance
          // becomes 0.94.
          sum += diff * ((reach - d) * kResolveShare / d);
        }
        ++touching;
      }
      // The mean, not the sum, keeps an agent touched from many sides from being thrown far.
      push[i] = touching > 0 ? sum / static_cast<float>(touching) : Vec3(0.0f);
      any = any || touching > 0;
    }
    if (!any) return;
    for (size_t i = 0; i < stepping_.size(); ++i) stepping_[i]->next_ += push[i];
  }
}
