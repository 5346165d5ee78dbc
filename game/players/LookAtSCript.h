#pragma once
// Keeps an object facing a target.
#include "engine/core/Component.h"

class LookAtSCript : public Component {
 public:
  Node* target = nullptr;
};
