#pragma once
// Entry point of the physics service: the world, ray casts and gravity.
#include "engine/core/Math.h"

class Collider;
class PhysicsWorld;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

class Physics {
 public:
  // The one physics world, created on first use.
  static PhysicsWorld& World();
  // Closest non-trigger collider along the ray, within maxDistance, as of the last step.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr);
  static Vec3 Gravity();
  static void SetGravity(const Vec3& g);
  static inline const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
};
