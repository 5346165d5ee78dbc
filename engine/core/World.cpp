/*
 * Owns the nodes and drives the frame: lifecycle hooks, fixed steps, delayed calls and scene
 * changes. A component goes from Register through OnCreate and OnEnable into the start queue, and
 * gets its per-frame hooks only once OnStart has been called. Destruction has two phases:
 * QueueDestroy marks what is going, and RunDeferred deletes it at the end of the frame, so a hook
 * may destroy things while lists are being walked. While a scene is built, creation hooks are held
 * back until the builder returns.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quality.h"
#include "engine/core/Time.h"

System::~System() { World::Get().RemoveSystem(this); }

World& World::Get() {
  // Never destroyed: systems that are statics themselves unregister at exit, in any order.
  static World* w = new World;
  return *w;
}

// ---- systems ----
void World::AddSystem(System* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void World::RemoveSystem(System* s) { std::erase(systems_, s); }
std::vector<System*> World::SortedSystems() const {
  auto v = systems_;
  // Stable, so systems with an equal Order() run in the order they were added.
  std::stable_sort(v.begin(), v.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
  return v;
}

// ---- nodes and components ----
Node* World::NewNode(std::string name, Node* parent) {
  auto n = std::unique_ptr<Node>(new Node(std::move(name)));
  Node* raw = n.get();
  nodes_.push_back(std::move(n));
  if (parent) raw->SetParent(parent, false);
  return raw;
}

void World::Register(Component* c) {
  components_.push_back(c);
  for (HookList* l : {&fixedHooks_, &updateHooks_, &lookAtHooks_}) l->items.push_back(c);
  // During a build OnCreate waits for CreateQueued, so it runs when the builder has finished the
  // whole scene.
  if (building_) {
    createQueue_.push_back(c);
    return;
  }
  // RefreshEnabled ignores a component until this is set, so OnEnable cannot come before creation
  // has begun.
  c->created_ = true;
  c->OnCreate();
  RefreshEnabled(c);
  startQueue_.push_back(c);
  startsDue_ = true;
}

void World::CreateQueued() {
  // Creation order; a component destroyed by an earlier OnCreate gets no hooks.
  auto queue = std::move(createQueue_);
  createQueue_.clear();
  for (Component* c : queue) {
    if (c->destroyPending_ || c->node_->destroyPending_) continue;
    c->created_ = true;
    c->OnCreate();
    RefreshEnabled(c);
    startQueue_.push_back(c);
    startsDue_ = true;
  }
}

// Compares the wanted state with the one last reported and calls a hook only on a change, so
// calling it again is harmless.
void World::RefreshEnabled(Component* c) {
  if (!c->created_) return;
  const bool want = !c->destroyPending_ && c->enabled_ && c->node_ && !c->node_->destroyPending_ &&
                    c->node_->ActiveInHierarchy();
  if (want == c->enabledInWorld_) return;
  // Stored before the hook, so a refresh from inside OnEnable or OnDisable does not call the same
  // hook twice.
  c->enabledInWorld_ = want;
  if (want) startsDue_ = true;  // a waiting component may start now
  if (want)
    c->OnEnable();
  else
    c->OnDisable();
}

void World::RefreshEnabled(Node* root) {
  // Copy: a hook may add components or children.
  std::vector<Component*> comps;
  for (auto& c : root->components_) comps.push_back(c.get());
  for (Component* c : comps) RefreshEnabled(c);
  std::vector<Node*> kids = root->children_;
  for (Node* ch : kids) RefreshEnabled(ch);
}

void World::QueueDestroy(Node* n) {
  if (!n || n->destroyPending_) return;
  // The whole subtree is going: lookups and hooks skip it from now on.
  std::vector<Node*> stack{n};
  while (!stack.empty()) {
    Node* x = stack.back();
    stack.pop_back();
    x->destroyPending_ = true;
    for (Node* ch : x->children_) stack.push_back(ch);
  }
  // Only the top of the subtree is queued; DestroyNodeNow takes the descendants with it.
  destroyNodes_.push_back(n);
}

void World::QueueDestroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  destroyComponents_.push_back(c);
}

// Gives the first active match in creation order, or null when there is none.
Node* World::FindNode(std::string_view name, bool byTag) const {
  for (const auto& n : nodes_) {
    if (n->destroyPending_) continue;
    if ((byTag ? n->tag : n->name) == name && n->ActiveInHierarchy()) return n.get();
  }
  return nullptr;
}

std::vector<Node*> World::FindAllNodes(std::string_view name) const {
  std::vector<Node*> out;
  for (const auto& n : nodes_)
    if (!n->destroyPending_ && n->name == name && n->ActiveInHierarchy()) out.push_back(n.get());
  return out;
}

void World::DestroyComponentNow(Component* c) {
  if (c->enabledInWorld_) {
    c->enabledInWorld_ = false;
    c->OnDisable();
  }
  // A component destroyed before its OnCreate ran gets no OnDestroy either.
  if (c->created_) c->OnDestroy();
  std::erase_if(calls_, [c](const Call& k) { return k.target.Get() == c; });
  std::erase(components_, c);
  for (HookList* l : {&fixedHooks_, &updateHooks_, &lookAtHooks_}) {
    auto it = std::find(l->items.begin(), l->items.end(), c);
    if (it == l->items.end()) continue;
    *it = nullptr;
    l->holes = true;
  }
  std::erase(startQueue_, c);
  std::erase(createQueue_, c);
  // Read now, because the erase below deletes c while its node is still needed after that.
  Node* n = c->node_;
  auto& owned = n->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
  if (it != owned.end()) owned.erase(it);  // deletes c
  n->lookups_.clear();
}

void World::DestroyNodeNow(Node* n) {
  // Children first, so a component's OnDestroy may still look at its parent.
  while (!n->children_.empty()) DestroyNodeNow(n->children_.back());
  while (!n->components_.empty()) DestroyComponentNow(n->components_.back().get());
  // The parent's own loop in DestroyNodeNow ends only because each child takes itself out of the
  // list here.
  if (n->parent_) std::erase(n->parent_->children_, n);
  n->parent_ = nullptr;
  auto it = std::find_if(nodes_.begin(), nodes_.end(), [n](const auto& p) { return p.get() == n; });
  if (it != nodes_.end()) nodes_.erase(it);
}

// ---- delayed calls ----
void World::ScheduleCall(Component* c, const std::string& method, float delay) {
  // The due time is in scaled game time, so a pause delays the call too. A negative delay counts
  // as zero, and the sequence number orders calls due at the same moment.
  calls_.push_back({Time::Now() + static_cast<double>(std::max(0.0f, delay)), nextSeq_++, Ref<Component>(c), method});
}

void World::CancelCalls(const Component* c, std::string_view method, bool all) {
  // Calls whose target is already gone are swept out along the way, whichever component asked.
  std::erase_if(calls_, [&](const Call& k) {
    Component* t = k.target.Get();
    return t == nullptr || (t == c && (all || k.method == method));
  });
}

bool World::IsCallPending(const Component* c, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& k) { return k.target.Get() == c && k.method == method; });
}

namespace {
// Frame times add up in float; a call due "now" must not slip a frame on rounding.
constexpr double kDueSlack = 1e-5;
bool Dead(const Component* c) { return c->IsDestroyPending() || !c->GetNode() || c->GetNode()->IsDestroyPending(); }
}  // namespace

void World::RunCalls() {
  if (Time::Scale() <= 0.0f) return;
  const double now = Time::Now();
  const unsigned long long limit = nextSeq_;  // calls made now wait for the next frame
  for (;;) {
    auto best = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->due > now + kDueSlack || it->seq >= limit) continue;
      if (best == calls_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
    }
    if (best == calls_.end()) return;
    // Taken out of the list before it runs: the call may change calls_, which would leave the
    // iterator invalid.
    Call call = std::move(*best);
    calls_.erase(best);
    if (Component* c = call.target.Get(); c && !Dead(c)) c->CallByName(call.method);
  }
}

// ---- the frame ----
void World::RunStarts() {
  // Components wait here until active and enabled; until one is enabled or added, none can start.
  if (startQueue_.empty() || !startsDue_) return;
  // Cleared before the hooks, so an OnStart that adds or enables a component asks for another
  // pass.
  startsDue_ = false;
  std::vector<Component*> waiting;
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (Component* c : queue) {
    if (Dead(c)) continue;
    if (!c->IsActiveAndEnabled()) {
      waiting.push_back(c);  // starts when first enabled
      continue;
    }
    c->started_ = true;
    c->OnStart();
  }
  // Components created during OnStart are already queued behind.
  waiting.insert(waiting.end(), startQueue_.begin(), startQueue_.end());
  startQueue_ = std::move(waiting);
}

void World::RunHook(HookList& list, bool Component::*wants, void (Component::*hook)()) {
  // Components added by a hook wait for the next pass.
  const size_t n = list.items.size();
  ++list.passes;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c) continue;
    if (!(c->*wants)) {
      list.items[i] = nullptr;
      list.holes = true;
      continue;
    }
    if (!c->started_ || Dead(c) || !c->IsActiveAndEnabled()) continue;
    (c->*hook)();
  }
  // Only the outermost pass closes holes; a nested one would shift the items under the outer
  // pass's index.
  if (--list.passes == 0 && list.holes) {
    std::erase(list.items, nullptr);
    list.holes = false;
  }
}

void World::RunDeferred() {
  // Destruction may queue more (OnDestroy destroying others); loop until quiet.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : comps) {
      if (c->node_ && c->node_->destroyPending_) continue;  // goes with its node
      DestroyComponentNow(c);
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (Node* n : nodes) {
      // A node whose ancestor is also going is destroyed with it.
      bool ancestorGoing = false;
      // When a child was queued before its parent, it comes up first here; it is left for the
      // parent's DestroyNodeNow, so it is not deleted twice.
      for (Node* p = n->parent_; p; p = p->parent_)
        if (p->destroyPending_) ancestorGoing = true;
      if (!ancestorGoing) DestroyNodeNow(n);
    }
  }
  if (pendingLoad_ >= 0) {
    const int idx = pendingLoad_;
    // Cleared first, since LoadNow returns early for an unregistered index, which would otherwise
    // be tried again every frame.
    pendingLoad_ = -1;
    LoadNow(idx);
  }
}

void World::Frame(float unscaledDt) {
  Simulate(unscaledDt);
  Draw();
}

void World::Simulate(float unscaledDt) {
  Time::BeginFrame(unscaledDt);
  // A system added by a hook gets its simulation hooks from the next frame on.
  const auto systems = SortedSystems();
  for (System* s : systems) s->PollInput();
  // The one start pass of a frame; a component created later in the frame starts on the next.
  RunStarts();

  // Scaled frame time is saved up and spent in whole steps: a frame of 0.05 s runs two steps of
  // 0.02 and carries 0.01 over. A frame of 0.2 s runs eight steps, and the rest is dropped.
  fixedAccumulator_ += Time::Delta();
  int steps = 0;
  constexpr int kMaxStepsPerFrame = 8;  // a long stall must not spiral
  // The small slack keeps rounding from costing a step when the sum is just under one.
  while (fixedAccumulator_ + 1e-7 >= Time::kFixedStep) {
    fixedAccumulator_ -= Time::kFixedStep;
    if (++steps > kMaxStepsPerFrame) {
      fixedAccumulator_ = 0.0;
      break;
    }
    Time::SetInFixedStep(true);
    RunHook(fixedHooks_, &Component::wantsFixedUpdate_, &Component::OnFixedUpdate);
    for (System* s : systems) s->FixedStep(Time::kFixedStep);
    Time::SetInFixedStep(false);
  }

  RunHook(updateHooks_, &Component::wantsUpdate_, &Component::OnUpdate);
  for (System* s : systems) s->AfterUpdate(Time::Delta());
  // After the updates, so a call made in OnUpdate with no delay still runs in this frame unless
  // time is paused.
  RunCalls();
  for (System* s : systems) s->Animate(Time::Delta());
  RunHook(lookAtHooks_, &Component::wantsLookAtPass_, &Component::OnLookAtPass);
  for (System* s : systems) s->AfterLookAtPass();
  RunDeferred();
}

void World::Draw() {
  for (System* s : SortedSystems()) s->Render();
}

// ---- scenes ----
void World::QueueLoad(int buildIndex) { pendingLoad_ = buildIndex; }

void World::Build(const SceneBuilder& builder, int buildIndex, std::string name) {
  scene_.buildIndex = buildIndex;
  scene_.name = std::move(name);
  ++scene_.serial;
  building_ = true;
  try {
    builder(scene_);
  } catch (...) {
    // Left set, it would keep every later component waiting in the create queue.
    building_ = false;
    throw;
  }
  // Cleared before CreateQueued, so components added by an OnCreate are created at once.
  building_ = false;
  CreateQueued();
}

void World::LoadNow(int buildIndex) {
  auto it = std::find_if(registry.begin(), registry.end(),
                         [buildIndex](const Registered& r) { return r.buildIndex == buildIndex; });
  // Checked before anything is destroyed, so an unknown index leaves the current scene running.
  if (it == registry.end()) {
    Log::Debug("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  // Every top-level node not kept goes, with its subtree.
  std::vector<Node*> doomed;
  for (const auto& n : nodes_)
    if (!n->parent_ && !n->keep_) doomed.push_back(n.get());
  for (Node* n : doomed) QueueDestroy(n);
  // A load still queued would otherwise be started by RunDeferred in the middle of this one.
  pendingLoad_ = -1;
  RunDeferred();
  // Time saved up in the old scene must not give the new one extra steps.
  fixedAccumulator_ = 0.0;
  SceneBuilder builder = it->builder;  // the registry may change while building
  Build(builder, it->buildIndex, it->name);
}

void World::Shutdown() {
  std::vector<Node*> all;
  for (const auto& n : nodes_)
    if (!n->parent_) all.push_back(n.get());
  for (Node* n : all) QueueDestroy(n);
  pendingLoad_ = -1;
  RunDeferred();
  // Cleared after the destruction, because an OnDestroy may have scheduled new calls.
  calls_.clear();
  startQueue_.clear();
  createQueue_.clear();
  fixedAccumulator_ = 0.0;
  scene_ = Scene{};
  Time::Reset();
  // Told last, when the nodes are gone and the clocks are back at zero.
  for (System* s : SortedSystems()) s->WorldEmptied();
}

void World::Reset() {
  Shutdown();
  // A copy: a system's Reset may register another (one service resetting through another).
  const std::vector<System*> systems = SortedSystems();
  for (System* s : systems) s->Reset();
  registry.clear();
  Quality::Reset();
}
