#pragma once
// Widgets the game components hold references to. Layout and drawing live in the UI
// renderer; these keep the state the game reads and writes.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

class Image : public Component {
 public:
  const Sprite* sprite = nullptr;
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  void SetValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
  float Value() const { return value_; }

 private:
  float value_ = 0.0f;
};

// A button: a click handler, and press/release handlers for hold buttons.
class Button : public Component {
 public:
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;
  // Keys and pad: Left and Right on a focused button with a stepper step it (-1, +1)
  // instead of moving the focus away.
  std::function<void(int)> onStep;
  bool interactable = true;
  // Whether keys and the pad can focus it (pointer-only buttons say no), and whether it is
  // the one focused first when its view comes up.
  bool focusable = true;
  bool focusFirst = false;
  void Click() {
    if (interactable) for (auto& f : onClick) f();
  }
  void Press() {
    if (!interactable) return;
    pressed_ = true;
    for (auto& f : onPress) f();
  }
  void Release() {
    if (!pressed_) return;
    pressed_ = false;
    for (auto& f : onRelease) f();
  }
  bool IsPressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};
