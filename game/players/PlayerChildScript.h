#pragma once
// The footballer's pickup zone: takes the ball on contact when the rules allow.
#include "engine/core/Component.h"

class PlayerChildScript : public Component {
 public:
  bool canTake = true;
};
