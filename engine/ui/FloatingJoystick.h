#pragma once
// An on-screen stick that appears where the finger or mouse goes down in its zone and
// reports horizontal and vertical values in [-1, 1]. Keyboard, pad and the test bot
// feed the same values through SetInput.
#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FloatingJoystick : public Component {
 public:
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  // Values outside the unit circle are scaled back onto it.
  void SetInput(float h, float v) {
    Vec2 in{std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f)};
    const float len = glm::length(in);
    value_ = len > 1.0f ? in / len : in;
  }
  void ClearInput() { value_ = Vec2(0.0f); }

 private:
  Vec2 value_{0.0f};
};
