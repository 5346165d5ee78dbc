#pragma once
// The match camera: follows the ball and its carrier within limits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Camera_Script : public Component {
 public:
  Vec3 offset{0.0f, 40.0f, -60.0f};
};
