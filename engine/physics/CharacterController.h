#pragma once
// Moves its node as an upright capsule that stops at static, solid geometry and slides
// along it. It is not a collider: triggers and bodies do not see it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCapsuleShape;

class CharacterController : public Component {
 public:
  CharacterController();
  ~CharacterController() override;

  float radius = 0.5f;
  float height = 2.0f;  // caps included
  Vec3 center{0.0f};    // of the capsule, in world axes from the node's origin
  // Steepest surface, in degrees from flat, that counts as ground.
  float slopeLimit = 45.0f;
  // Set by Move: whether the move ended standing on ground.
  bool isGrounded = false;

  // Moves the node by `delta` (world units), as far as static geometry lets it.
  void Move(const Vec3& delta);

 private:
  std::unique_ptr<btCapsuleShape> shape_;
  float shapeRadius_ = -1.0f;
  float shapeHeight_ = -1.0f;
};
