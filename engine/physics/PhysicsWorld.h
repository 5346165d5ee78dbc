#pragma once
// The Bullet world behind the physics components. Colliders and bodies register when
// enabled and are built into Bullet at the next step (or query), once their scene values
// are set; they leave Bullet at once when disabled or destroyed.
//
// Each step: pose sync (non-dynamic objects from their nodes, only what moved), one Bullet
// step, pose write-back of dynamic bodies, then trigger entries gathered from the contact
// manifolds and dispatched, outside every Bullet callback.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class CharacterController;
class Collider;
class Node;
class RigidBody;
struct RaycastHit;

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;
  int Order() const override { return -100; }  // before other fixed-step services

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit);

  // Builds what was enabled or changed since the last step; queries do it by themselves.
  void Flush();
  // Objects in Bullet (for tests: an emptied scene leaves none).
  int ObjectCount() const;
  // A fresh Bullet world with default settings and an empty contact memory (when no object
  // is left; a run starts with it so a seed replays the same pair order).
  void Reset() override;
  btDiscreteDynamicsWorld& Bullet() { return *world_; }

  // Collision groups; the masks keep trigger-trigger and static-static pairs out of the
  // broadphase so they cost nothing.
  enum Group : int {
    kDynamic = 1 << 0,
    kKinematic = 1 << 1,
    kStatic = 1 << 2,         // solid collider without a body
    kStaticTrigger = 1 << 3,  // trigger without a body
    kBodyTrigger = 1 << 4,    // trigger on a body's node
    kQuery = 1 << 5,          // ray casts and sweeps
  };
  static int MaskOf(int group);

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;

  struct Touch {
    uint64_t key;  // trigger serial, other serial: sorted, deterministic
    Collider* trigger;
    Collider* other;
  };
  struct Entry {
    Ref<Collider> trigger;
    Ref<Collider> other;
  };

  void MarkDirty(Node* node);
  void Register(Collider* c);
  void Register(RigidBody* b);
  void Unregister(Collider* c);
  void Unregister(RigidBody* b);
  void RemoveCollider(Collider* c);  // out of Bullet, nothing else
  void RemoveBody(RigidBody* b);
  void RebuildNode(Node* node);
  void AddCollider(Collider* c, RigidBody* body);
  void AddBody(RigidBody* b);
  static bool IsLive(const Collider* c);  // enabled, active, not being destroyed
  void ForgetTouches(const Collider* c);
  void SyncBeforeStep();
  void WriteBack();
  void GatherTouches();
  void DispatchEntries();
  Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_;

  std::vector<Ref<Node>> dirty_;
  std::vector<Collider*> colliders_;  // own objects in Bullet: statics and triggers
  std::vector<RigidBody*> bodies_;    // bodies in Bullet
  std::vector<Touch> touching_;       // trigger pairs touching after the last step
  std::vector<Touch> scratch_;
  std::vector<Entry> entries_;
};
