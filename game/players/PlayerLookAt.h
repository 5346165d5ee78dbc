#pragma once
// Turns the footballer's head toward the ball in the animation's look-at pass.
#include "engine/core/Component.h"

class PlayerLookAt : public Component {
 public:
  bool IkActive = true;
};
