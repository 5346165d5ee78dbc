/*
 * Declares a sphere collider sized by a single radius.
 */
#pragma once
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  /* Before scaling. */
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};
