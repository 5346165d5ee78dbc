#pragma once
// Keeps an object at a fixed height straight above a moving target.
#include "engine/core/Component.h"

class FollowFootball : public Component {
 public:
  Node* target = nullptr;
  float offset = 0.0f;

  void OnStart() override;
  void OnFixedUpdate() override;
};
