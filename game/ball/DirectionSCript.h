#pragma once
// The aim direction of a footballer's strikes.
#include "engine/core/Component.h"

class DirectionSCript : public Component {
 public:
  Node* looktarget = nullptr;
  void ResetLook() {}
};
