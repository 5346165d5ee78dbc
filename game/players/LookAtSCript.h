#pragma once
// Keeps an object facing a target, each physics step.
#include "engine/core/Component.h"

class LookAtSCript : public Component {
 public:
  Node* target = nullptr;

  void OnStart() override;
  void OnFixedUpdate() override { GetNode()->LookAt(target->Position()); }
};
