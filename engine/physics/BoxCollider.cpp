#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletConvert.h"

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  const Vec3 half = glm::abs(size) * scale * 0.5f;
  const float smallest = std::min({half.x, half.y, half.z});
  if (!(smallest > 0.0f)) {
    ShapeError("every size must be positive");
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(bulletconv::ToBt(half));
  // Bullet's margin sits inside the box; a thin plank needs a thinner one.
  if (box->getMargin() > smallest * 0.5f) box->setMargin(smallest * 0.5f);
  return box;
}
