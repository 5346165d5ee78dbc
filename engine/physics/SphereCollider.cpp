/*
 * Builds a Bullet sphere whose radius grows with the largest scale component.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletConvert.h"

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  const float r = radius * std::max({scale.x, scale.y, scale.z});
  // Negated so that a NaN radius is refused too.
  if (!(r > 0.0f)) {
    ShapeError("the radius must be positive");
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}
