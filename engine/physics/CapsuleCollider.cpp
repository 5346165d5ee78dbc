/*
 * Builds a Bullet capsule from a radius, a whole height and the node's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletConvert.h"

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
  const float r = radius * std::max(scale.x, scale.z);
  const float h = height * scale.y;
  // Written negated so that a NaN size is refused too.
  if (!(r > 0.0f) || !(h > 0.0f)) {
    ShapeError("the radius and height must be positive");
    return nullptr;
  }
  // Bullet's height is the straight part between the caps.
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}
