#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

using bulletconv::ToBt;
using bulletconv::ToQuat;
using bulletconv::ToVec3;

namespace {
// What a Bullet object's user pointer holds.
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;
// Half size of the broadphase's box; objects beyond it still work, only slower.
constexpr btScalar kWorldExtent = 1000;
// The broadphase's room: a scene of the game has about seventy objects (each handle costs about 100 bytes).
constexpr unsigned short kMaxObjects = 4096;

// Bullet's default pools hold 4096 contact manifolds and algorithms ahead (4 MB); a scene
// needs a few dozen, and beyond the pools Bullet takes memory from the heap as it goes.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// Calls OnTriggerEnter on each live component of `node`; a callback may disable,
// re-parent or destroy anything, so every call re-checks.
void Deliver(Node* node, Collider& other) {
  std::vector<Component*> comps;
  comps.reserve(node->Components().size());
  for (const auto& c : node->Components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (node->IsDestroyPending() || !node->ActiveInHierarchy()) return;
    if (c->IsDestroyPending() || !c->IsEnabled()) continue;
    c->OnTriggerEnter(other);
  }
}

// Sweep and prune whose ray and sweep queries skip objects whose box the query's swept box
// misses: Bullet's own brute-force pass runs the narrow phase (GJK for sweeps) on every
// object. Objects are visited in Bullet's order, so closest-hit ties resolve as before.
class SweepAndPrune final : public btAxisSweep3 {
 public:
  SweepAndPrune()
      : btAxisSweep3(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                     btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxObjects, nullptr, true) {}

  // Bullet keeps a proxy's box only from its first move on; the box test needs it from the start.
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* p = btAxisSweep3::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    return p;
  }

  // A mover whose box is unchanged (turning in place, or still but awake) has nothing to
  // re-sort: Bullet would only quantize the same bounds again.
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    const auto same = [](const btVector3& a, const btVector3& b) {
      return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    };
    if (same(proxy->m_aabbMin, aabbMin) && same(proxy->m_aabbMax, aabbMax)) return;
    btAxisSweep3::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }

  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& cb,
               const btVector3& aabbMin, const btVector3& aabbMax) override {
    // A hair of slack so rounding in the boxes never drops a grazing hit.
    const btVector3 slack(btScalar(1e-3), btScalar(1e-3), btScalar(1e-3));
    btVector3 lo = rayFrom, hi = rayFrom;
    lo.setMin(rayTo);
    hi.setMax(rayTo);
    lo += aabbMin - slack;
    hi += aabbMax + slack;
    for (int i = 1; i < m_numHandles * 2 + 1; ++i) {
      const Edge& e = m_pEdges[0][i];
      if (!e.IsMax()) continue;
      Handle* h = getHandle(e.m_handle);
      if (TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax)) cb.process(h);
    }
  }
};

uint64_t KeyOf(uint32_t trigger, uint32_t other) { return (static_cast<uint64_t>(trigger) << 32) | other; }

// Closest hit that also remembers which child of a compound body was hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int childIndex = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};
}  // namespace

// ---- facade ----
PhysicsWorld& Physics::World() {
  // Never destroyed: components freed during static destruction may still leave it.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit) {
  return World().Raycast(origin, direction, maxDistance, hit);
}
Vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(const Vec3& g) { World().SetGravity(g); }

// ---- world ----
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      // Sweep and prune over the play area: most objects stay where they are, and the
      // characters' triggers move a little each step, so pairs change only where box
      // edges cross (a tree broadphase re-collides every mover with the ground each step).
      // With some sixty objects, ray casts and sweeps are quicker as a box test over all of
      // them than through Bullet's extra tree, which would also have to follow every mover.
      broadphase_(std::make_unique<SweepAndPrune>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      gravity_(Physics::kDefaultGravity) {
  // Objects that did not move keep their bounding boxes; SyncBeforeStep wakes the movers.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(gravity_));
  World::Get().AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : std::vector<Collider*>(colliders_)) RemoveCollider(c);
  for (RigidBody* b : std::vector<RigidBody*>(bodies_)) RemoveBody(b);
}

int PhysicsWorld::MaskOf(int group) {
  switch (group) {
    case kDynamic: return kDynamic | kKinematic | kStatic | kStaticTrigger | kBodyTrigger | kQuery;
    case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger | kQuery;
    case kStatic: return kDynamic | kBodyTrigger | kQuery;
    case kStaticTrigger: return kDynamic | kKinematic;
    case kBodyTrigger: return kDynamic | kKinematic | kStatic;
    case kQuery: return kDynamic | kKinematic | kStatic;
    default: return 0;
  }
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet only updates awake bodies; sleeping ones must fall too once woken.
  for (RigidBody* b : bodies_)
    if (b->useGravity && !b->isKinematic) b->body_->setGravity(ToBt(g));
}

int PhysicsWorld::ObjectCount() const { return world_->getNumCollisionObjects(); }

void PhysicsWorld::Reset() {
  if (ObjectCount() > 0) {
    Log::Debug("PhysicsWorld::Reset: " + std::to_string(ObjectCount()) + " objects still enabled");
  } else {
    // A fresh Bullet world: proxy ids and pair-cache order start over, so the same scene
    // steps the same way in any run.
    world_.reset();
    broadphase_ = std::make_unique<SweepAndPrune>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setForceUpdateAllAabbs(false);
  }
  SetGravity(Physics::kDefaultGravity);
  touching_.clear();
  entries_.clear();
}

// ---- registration ----
void PhysicsWorld::MarkDirty(Node* node) {
  if (!node) return;
  for (const auto& r : dirty_)
    if (r.Get() == node) return;
  dirty_.emplace_back(node);
}

void PhysicsWorld::Register(Collider* c) {
  c->registered_ = true;
  MarkDirty(c->GetNode());
}

void PhysicsWorld::Register(RigidBody* b) {
  b->registered_ = true;
  MarkDirty(b->GetNode());
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (!c->inWorld_) return;
  world_->removeCollisionObject(c->object_.get());
  c->inWorld_ = false;
  std::erase(colliders_, c);
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
  if (!b->inWorld_) return;
  world_->removeRigidBody(b->body_.get());
  b->inWorld_ = false;
  std::erase(bodies_, b);
}

void PhysicsWorld::Unregister(Collider* c) {
  c->registered_ = false;
  RemoveCollider(c);
  if (RigidBody* b = c->body_) {
    // The body's shape holds this collider's: take the body apart, rebuild it later.
    RemoveBody(b);
    for (Collider* other : b->colliders_) other->body_ = nullptr;
    b->colliders_.clear();
    b->body_->setCollisionShape(nullptr);
    b->compound_.reset();
    MarkDirty(c->GetNode());
  }
  ForgetTouches(c);
}

void PhysicsWorld::Unregister(RigidBody* b) {
  b->registered_ = false;
  RemoveBody(b);
  for (Collider* c : b->colliders_) c->body_ = nullptr;
  b->colliders_.clear();
  b->body_->setCollisionShape(nullptr);
  b->compound_.reset();
  MarkDirty(b->GetNode());  // its colliders stay, as statics
}

void PhysicsWorld::Flush() {
  while (!dirty_.empty()) {
    auto nodes = std::move(dirty_);
    dirty_.clear();
    for (const auto& r : nodes)
      if (Node* n = r.Get()) RebuildNode(n);
  }
}

void PhysicsWorld::RebuildNode(Node* node) {
  RigidBody* body = nullptr;
  std::vector<Collider*> cols;
  for (const auto& comp : node->Components()) {
    if (auto* b = dynamic_cast<RigidBody*>(comp.get())) {
      if (!b->registered_) continue;
      if (body) {
        Log::Debug("Node '" + node->name + "' has more than one RigidBody; the first one is used");
        continue;
      }
      body = b;
    } else if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->registered_) {
      cols.push_back(c);
    }
  }
  // Take the node out of Bullet, then put it back as it is now.
  if (body) {
    RemoveBody(body);
    body->colliders_.clear();
    body->body_->setCollisionShape(nullptr);
    body->compound_.reset();
  }
  for (Collider* c : cols) {
    RemoveCollider(c);
    c->body_ = nullptr;
  }
  const Vec3 scale = glm::abs(node->LossyScale());
  for (Collider* c : cols) {
    c->object_.reset();
    c->shape_ = c->MakeShape(scale);
    c->scaledCenter_ = c->center * scale;
    if (!c->shape_) continue;  // MakeShape said why
    if (!c->isTrigger && body) {
      body->colliders_.push_back(c);
      c->body_ = body;
    } else {
      AddCollider(c, body);
    }
  }
  if (body) AddBody(body);
}

void PhysicsWorld::AddCollider(Collider* c, RigidBody* body) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setUserPointer(c);
  obj->setUserIndex(kOwnerCollider);
  obj->setFriction(c->material.friction);
  obj->setRollingFriction(c->material.rollingFriction);
  obj->setRestitution(c->material.restitution);
  // A trigger on a body's node must not see the body it rides on.
  if (c->isTrigger && body) obj->setIgnoreCollisionCheck(body->body_.get(), true);
  const Node* n = c->GetNode();
  c->syncedPosition_ = n->Position();
  c->syncedRotation_ = n->Rotation();
  obj->setWorldTransform(ToBt(c->syncedPosition_ + c->syncedRotation_ * c->scaledCenter_, c->syncedRotation_));
  c->moved_ = true;  // awake for its first step, so it finds what it already overlaps
  const int group = c->isTrigger ? (body ? kBodyTrigger : kStaticTrigger) : kStatic;
  world_->addCollisionObject(obj.get(), group, MaskOf(group));
  c->object_ = std::move(obj);
  c->inWorld_ = true;
  colliders_.push_back(c);
}

void PhysicsWorld::AddBody(RigidBody* b) {
  Node* n = b->GetNode();
  if (b->colliders_.empty()) {
    Log::Debug("RigidBody on '" + n->name + "' has no collider: it stays out of the physics");
    return;
  }
  const Collider* first = b->colliders_.front();
  btCollisionShape* shape = first->shape_.get();
  if (b->colliders_.size() > 1 || first->scaledCenter_ != Vec3(0.0f)) {
    b->compound_ = std::make_unique<btCompoundShape>();
    for (const Collider* c : b->colliders_)
      b->compound_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->scaledCenter_)), c->shape_.get());
    shape = b->compound_.get();
  }
  btRigidBody* rb = b->body_.get();
  rb->setCollisionShape(shape);
  rb->setUserPointer(b);
  rb->setUserIndex(kOwnerBody);
  // Bullet keeps one material per object: the first collider's.
  rb->setFriction(first->material.friction);
  rb->setRollingFriction(first->material.rollingFriction);
  rb->setRestitution(first->material.restitution);
  b->syncedPosition_ = n->Position();
  b->syncedRotation_ = n->Rotation();
  const btTransform t = ToBt(b->syncedPosition_, b->syncedRotation_);
  rb->setWorldTransform(t);
  rb->setInterpolationWorldTransform(t);
  b->writtenPosition_ = b->syncedPosition_;
  b->writtenRotation_ = b->syncedRotation_;
  b->Configure();
  // A fast body must not pass through a thin frame between two steps.
  btVector3 centre;
  btScalar radius = 0;
  shape->getBoundingSphere(centre, radius);
  rb->setCcdMotionThreshold(radius * 0.5f);
  rb->setCcdSweptSphereRadius(radius * 0.5f);
  const int group = b->isKinematic ? kKinematic : kDynamic;
  world_->addRigidBody(rb, group, MaskOf(group));
  if (!b->isKinematic) rb->activate(true);
  b->inWorld_ = true;
  bodies_.push_back(b);
}

bool PhysicsWorld::IsLive(const Collider* c) {
  if (!c || !c->registered_ || c->IsDestroyPending()) return false;
  const Node* n = c->GetNode();
  return n && !n->IsDestroyPending() && n->ActiveInHierarchy();
}

void PhysicsWorld::ForgetTouches(const Collider* c) {
  std::erase_if(touching_, [c](const Touch& t) { return t.trigger == c || t.other == c; });
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kOwnerBody) return nullptr;
  const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
  if (b->colliders_.empty()) return nullptr;
  if (b->compound_ && childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size()))
    return b->colliders_[static_cast<size_t>(childIndex)];
  return b->colliders_.front();
}

// ---- the step ----
void PhysicsWorld::FixedStep(float dt) {
  Flush();
  SyncBeforeStep();
  // One Bullet step of exactly dt: the default arguments would substep at 1/60 s.
  world_->stepSimulation(dt, 1, dt);
  WriteBack();
  GatherTouches();
  DispatchEntries();
}

void PhysicsWorld::SyncBeforeStep() {
  for (Collider* c : colliders_) {
    const Node* n = c->GetNode();
    const Vec3 p = n->Position();
    const Quat q = n->Rotation();
    bool moved = c->moved_;
    c->moved_ = false;
    btCollisionObject* obj = c->object_.get();
    if (p != c->syncedPosition_ || q != c->syncedRotation_) {
      obj->setWorldTransform(ToBt(p + q * c->scaledCenter_, q));
      c->syncedPosition_ = p;
      c->syncedRotation_ = q;
      moved = true;
      // A solid that moves acts as a kinematic one: Bullet then wakes what it touches.
      const int flags = obj->getCollisionFlags();
      if (!c->isTrigger && (flags & btCollisionObject::CF_STATIC_OBJECT))
        obj->setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Only movers are awake: Bullet skips pairs of two sleepers and their bounding boxes.
    obj->setActivationState(moved ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
  for (RigidBody* b : bodies_) {
    b->ApplySettings();
    const Node* n = b->GetNode();
    const Vec3 p = n->Position();
    const Quat q = n->Rotation();
    if (p == b->syncedPosition_ && q == b->syncedRotation_) continue;
    btRigidBody* rb = b->body_.get();
    const btTransform t = ToBt(p, q);
    // Kinematic: Bullet derives its velocity from the previous pose, so only the pose is set.
    rb->setWorldTransform(t);
    if (!b->isKinematic) {
      rb->setInterpolationWorldTransform(t);  // moved by code: a teleport
      rb->activate(true);
    }
    b->syncedPosition_ = p;
    b->syncedRotation_ = q;
  }
}

void PhysicsWorld::WriteBack() {
  for (RigidBody* b : bodies_) {
    if (b->isKinematic) continue;
    // The body's own transform: the motion state would be a step behind.
    const btTransform& t = b->body_->getWorldTransform();
    const Vec3 p = ToVec3(t.getOrigin());
    const Quat q = ToQuat(t.getRotation());
    if (p == b->writtenPosition_ && q == b->writtenRotation_) continue;  // asleep or still
    b->writtenPosition_ = p;
    b->writtenRotation_ = q;
    Node* n = b->GetNode();
    n->SetPose(p, q);
    b->syncedPosition_ = n->Position();
    b->syncedRotation_ = n->Rotation();
  }
}

void PhysicsWorld::GatherTouches() {
  scratch_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const bool ta = a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool tb = b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (ta == tb) continue;  // the masks leave only trigger-solid pairs with a trigger
    // A manifold keeps points slightly apart too; entry is a real touch.
    int child = -1;
    bool touching = false;
    for (int j = 0; j < points && !touching; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() <= 0.0f) {
        touching = true;
        child = ta ? pt.m_index1 : pt.m_index0;
      }
    }
    if (!touching) continue;
    Collider* trigger = ColliderOf(ta ? a : b, -1);
    Collider* other = ColliderOf(ta ? b : a, child);
    if (!trigger || !other) continue;
    scratch_.push_back({KeyOf(trigger->serial_, other->serial_), trigger, other});
  }
  const auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
  std::sort(scratch_.begin(), scratch_.end(), byKey);
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                 scratch_.end());
  // New this step: touching now, not touching after the last step.
  entries_.clear();
  auto old = touching_.begin();
  for (const Touch& t : scratch_) {
    while (old != touching_.end() && old->key < t.key) ++old;
    if (old == touching_.end() || old->key != t.key) entries_.push_back({t.trigger, t.other});
  }
  touching_.swap(scratch_);
}

void PhysicsWorld::DispatchEntries() {
  if (entries_.empty()) return;
  const auto entries = std::move(entries_);
  entries_.clear();
  for (const Entry& e : entries) {
    Collider* trigger = e.trigger.Get();
    Collider* other = e.other.Get();
    if (!IsLive(trigger) || !IsLive(other)) continue;
    Deliver(trigger->GetNode(), *other);
    // The first node's callbacks may have switched the other side off.
    if (IsLive(other)) Deliver(other->GetNode(), *trigger);
  }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit) {
  const float len = glm::length(direction);
  if (!(len > 1e-6f)) {
    Log::Debug("Physics::Raycast: the direction is zero");
    return false;
  }
  if (!(maxDistance > 0.0f)) return false;
  Flush();
  const float distance = std::min(maxDistance, 1.0e6f);  // "infinite" rays stay finite for Bullet
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / len * distance);
  RayCallback cb(from, to);
  cb.m_collisionFilterGroup = kQuery;
  cb.m_collisionFilterMask = MaskOf(kQuery);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = ToVec3(cb.m_hitPointWorld);
    hit->normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * distance;
    hit->collider = ColliderOf(cb.m_collisionObject, cb.childIndex);
  }
  return true;
}
