/*
 * Turns full edge lengths into a box shape for the Collider base.
 */
#pragma once
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // full edge lengths

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};
