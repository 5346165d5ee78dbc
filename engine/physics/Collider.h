#pragma once
// Base of the collision shapes a node can carry. A collider on a node with a RigidBody is
// part of that body's shape; without one it is static and follows its node each step.
// The component's enabled flag is the collider's: a disabled collider neither collides
// nor triggers, and forgets what it was touching.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionObject;
class btCollisionShape;
class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports entries (OnTriggerEnter) and never pushes anything.
  bool isTrigger = false;
  // Offset of the shape from the node's origin, in the node's local frame.
  Vec3 center{0.0f};
  PhysicsMaterial material;

  // The body this collider shapes, or null for a static collider or a trigger.
  RigidBody* AttachedBody() const { return body_; }
  // Applies changed shape fields, trigger flag or material of an enabled collider at the
  // next step (fields are read when the collider is enabled).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The Bullet shape for the current fields, with the node's world scale applied.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  // Logs why the fields make no shape.
  void ShapeError(const char* why) const;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body
  RigidBody* body_ = nullptr;
  Vec3 scaledCenter_{0.0f};
  Vec3 syncedPosition_{0.0f};  // node pose Bullet last got
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t serial_;            // creation order: stable, deterministic trigger order
  bool registered_ = false;    // between OnEnable and OnDisable
  bool inWorld_ = false;       // own object is in Bullet
  bool moved_ = false;         // pose pushed this step
};
