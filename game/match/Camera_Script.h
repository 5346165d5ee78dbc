#pragma once
// The match camera: follows the ball and its carrier within limits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Camera_Script : public Component {
 public:
  Node* target = nullptr;        // the object followed this frame
  Node* secTarget = nullptr;     // the ball
  float followspeed = 0.08f;     // easing factor per frame, 0 to 1
  Vec3 offset{0.0f, 40.0f, -60.0f};
  Node* lookattarget = nullptr;  // invisible point the camera looks at

  // The box beside the side line at x = -72 that the camera stays in, and its tilt limit.
  static constexpr float kMinX = -220.0f, kMaxX = -140.0f;
  static constexpr float kMinZ = -90.0f, kMaxZ = 90.0f;
  static constexpr float kMaxPitch = 26.0f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool follow = false;
  bool ballHasOwner = false;
  bool warnedNoBall_ = false;
  bool warnedNoLookAt_ = false;
};
