#pragma once
#include "engine/physics/Collider.h"

// Upright along the node's y axis; height is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};
