#pragma once
// An on-screen stick that appears where the finger or mouse goes down in its zone and
// reports horizontal and vertical values in [-1, 1]. Keyboard, pad and the test bot
// feed the same values through SetInput.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FloatingJoystick : public Component {
 public:
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  // Values outside the unit circle are scaled back onto it.
  void SetInput(float h, float v) {
    // Not a number is no direction: it would spread to everything the stick moves.
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0.0f;
    Vec2 in{std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f)};
    const float len = glm::length(in);
    value_ = len > 1.0f ? in / len : in;
  }
  void ClearInput() { value_ = Vec2(0.0f); }

  // Touch zone and size, in reference canvas units: a finger or the mouse going down in
  // the left `zoneWidth` fraction of the screen places the stick there.
  float zoneWidth = 0.5f;
  float radius = 120.0f;
  // Drawing state, written by the input system: where the stick sits and whether a
  // pointer holds it.
  bool held = false;
  Vec2 origin{0.0f};

  void OnEnable() override { Registry().push_back(this); }
  void OnDisable() override { std::erase(Registry(), this); }
  // The enabled joysticks, most recently enabled last.
  static FloatingJoystick* Current() { return Registry().empty() ? nullptr : Registry().back(); }

 private:
  static std::vector<FloatingJoystick*>& Registry() {
    static std::vector<FloatingJoystick*> all;
    return all;
  }
  Vec2 value_{0.0f};
};
