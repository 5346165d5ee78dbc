/*
 * Sweeps an upright capsule along the requested move; at a hit it stops just short and turns what
 * is left along the surface. Move tracks the capsule's centre in pos and the untravelled part in
 * remaining, and writes the node's position once at the end.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using bulletconv::ToBt;
using bulletconv::ToVec3;

namespace {
// Whatever is left after this many legs is dropped.
constexpr int kSlideIterations = 4;
constexpr float kSkin = 0.01f;      // gap kept to surfaces so the next sweep starts free
constexpr float kMinMove = 1e-5f;

// Closest blocking hit: a surface the capsule moves along or away from does not block.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btVector3& dir)
      : ClosestConvexResultCallback(from, to), direction(dir) {}
  btVector3 direction;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning 1 without recording the hit leaves the closest fraction alone, so surfaces farther
    // along can still block.
    if (n.dot(direction) > -1e-4f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};
}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::Move(const Vec3& delta) {
  Node* node = GetNode();
  if (!node) return;
  PhysicsWorld& w = Physics::World();
  w.Flush();
  const float r = std::max(radius, 0.01f);
  // A height below two radii is raised to them, which makes the capsule a sphere.
  const float h = std::max(height, 2.0f * r);
  if (!shape_ || r != shapeRadius_ || h != shapeHeight_) {
    shape_ = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
    shapeRadius_ = r;
    shapeHeight_ = h;
  }
  const float groundCos = std::cos(slopeLimit * math::kDegToRad);
  // Only a blocking hit sets this again, so a zero move or a level one over flat floor ends
  // ungrounded; the delta needs a downward part.
  isGrounded = false;
  Vec3 pos = node->Position() + center;
  Vec3 remaining = delta;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < kMinMove) break;
    const Vec3 dir = remaining / len;
    const btVector3 from = ToBt(pos);
    const btVector3 to = ToBt(pos + remaining);
    SweepCallback cb(from, to, ToBt(dir));
    cb.m_collisionFilterGroup = PhysicsWorld::kQuery;
    cb.m_collisionFilterMask = PhysicsWorld::kStatic;
    const btQuaternion upright = btQuaternion::getIdentity();
    w.world_->convexSweepTest(shape_.get(), btTransform(upright, from), btTransform(upright, to), cb);
    if (!cb.hasHit()) {
      pos += remaining;
      break;
    }
    const Vec3 normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
    const float travel = cb.m_closestHitFraction * len;
    // With len 1 and a hit at fraction 0.5 the capsule advances 0.49; the clamp prevents backing
    // up when it is already within the skin.
    pos += dir * std::max(0.0f, travel - kSkin);
    if (normal.y >= groundCos) isGrounded = true;
    // What is left of this leg, along the surface.
    remaining = dir * (len - travel);
    // Removes the part pointing into the surface: a straight drop onto flat floor leaves nothing,
    // and the next pass ends the loop.
    remaining -= normal * glm::dot(remaining, normal);
  }
  node->SetPosition(pos - center);
}
