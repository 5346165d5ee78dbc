#pragma once
// A text label on the canvas. Holds what to draw and with which font; drawing comes
// from the renderer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/Font.h"

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  const Font* font = nullptr;
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 36.0f;
  Align align = Align::Center;
};
