#include "engine/nav/Navigation.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"

namespace {
Navigation* instance = nullptr;

// Adaptive sampling presets: samples per agent grow with divisions x rings x depth.
dtObstacleAvoidanceParams AvoidanceParams(AvoidanceQuality q) {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;  // favours the current velocity: damps jitter between samples
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  switch (q) {
    case AvoidanceQuality::Low: p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 1; break;
    case AvoidanceQuality::Medium: p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 2; break;
    case AvoidanceQuality::Good: p.adaptiveDivs = 7, p.adaptiveRings = 2, p.adaptiveDepth = 3; break;
    case AvoidanceQuality::High: p.adaptiveDivs = 7, p.adaptiveRings = 3, p.adaptiveDepth = 3; break;
  }
  return p;
}
}  // namespace

void Navigation::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

Navigation::Navigation() {
  instance = this;
  World::Get().AddSystem(this);
}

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
  ClearNow();
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(settings);
  return Install(std::move(mesh));
}

bool Navigation::Install(std::unique_ptr<NavMesh> mesh) {
  if (!mesh) return false;
  mesh_ = std::move(mesh);
  if (!MakeCrowd()) {
    mesh_.reset();
    return false;
  }
  Log::Debug("Navigation: mesh built with " + std::to_string(mesh_->PolygonCount()) + " polygons");
  return true;
}

bool Navigation::MakeCrowd() {
  const CrowdSettings& cs = mesh_->Settings().crowd;
  const int maxAgents = std::max(1, cs.maxAgents);
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  // Detour sizes its neighbour grid's cells at three times the radius given here, and each
  // agent looks for neighbours a whole query range around it: cells as wide as the range
  // keep that to a few cells. The radius also widens the box Detour searches to put an agent
  // back on the mesh, which finds the same nearest polygon on open ground.
  const float maxRadius = std::max(0.1f, cs.maxAgentRadius);
  const float gridRadius = std::max(maxRadius, maxRadius * std::max(1.0f, cs.collisionRangeRadii) / 3.0f);
  if (!crowd || !crowd->init(maxAgents, gridRadius, mesh_->Detour())) {
    Log::Debug("Navigation: the crowd could not be created");
    return false;
  }
  const dtObstacleAvoidanceParams avoidance = AvoidanceParams(cs.avoidance);
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowd->getEditableFilter(0)->setIncludeFlags(NavMesh::kWalkFlag);
  crowd_ = std::move(crowd);
  slots_.assign(static_cast<size_t>(maxAgents), nullptr);
  // Agents enabled while there was no crowd join now, from where their nodes are.
  const std::vector<NavAgent*> waiting = enabled_;
  for (NavAgent* a : waiting) Join(a);
  return true;
}

void Navigation::ResetCrowd() {
  Navigation& nav = Get();
  if (!nav.mesh_) return;
  for (NavAgent* a : nav.slots_)
    if (a) nav.Leave(a);
  nav.crowd_.reset();
  nav.MakeCrowd();
}

void Navigation::ClearNow() {
  for (NavAgent* a : slots_)
    if (a) Leave(a);
  slots_.clear();
  crowd_.reset();
  mesh_.reset();
}

void Navigation::Attach(NavAgent* agent) {
  if (std::find(enabled_.begin(), enabled_.end(), agent) != enabled_.end()) return;
  enabled_.push_back(agent);
  Join(agent);
}

void Navigation::Detach(NavAgent* agent) {
  if (agent->slot_ >= 0) Leave(agent);
  std::erase(enabled_, agent);
}

void Navigation::Join(NavAgent* agent) {
  if (!crowd_) {
    Log::Debug(agent->Label() + ": no navigation mesh is built; the agent stays inert until one is");
    return;
  }
  const Vec3 at = agent->GetNode()->Position();
  Vec3 onMesh;
  if (!mesh_->FindNearest(at, NavAgent::kPlaceExtents, onMesh)) {
    Log::Debug(agent->Label() + ": nothing walkable near (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ", " + std::to_string(at.z) + "); the agent stays inert");
    return;
  }
  const dtCrowdAgentParams params = agent->Params(agent->speed);
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  const int slot = crowd_->addAgent(pos, &params);
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) {
    Log::Debug(agent->Label() + ": the crowd is full (" + std::to_string(slots_.size()) +
               " agents); the agent stays inert");
    return;
  }
  slots_[static_cast<size_t>(slot)] = agent;
  agent->Joined(slot, onMesh);
}

void Navigation::Leave(NavAgent* agent) {
  const int slot = agent->slot_;
  if (crowd_ && slot >= 0) crowd_->removeAgent(slot);
  if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) slots_[static_cast<size_t>(slot)] = nullptr;
  agent->Left();
}

void Navigation::AfterUpdate(float dt) {
  if (!crowd_ || dt <= 0.0f) return;  // paused time moves nobody
  for (NavAgent* a : slots_)
    if (a) a->BeforeCrowdStep();
  crowd_->update(dt, nullptr);
  for (NavAgent* a : slots_)
    if (a) a->AfterCrowdStep(dt);
}
