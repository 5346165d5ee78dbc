#pragma once
// The aim of a footballer's strikes: from the footballer toward its look target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DirectionSCript : public Component {
 public:
  Node* defaultlooktarget = nullptr;  // scene value: where this footballer's shots fly
  Node* looktarget = nullptr;         // current aim; a teammate for passes and throw-ins

  void OnStart() override;

  // Unit vector from the footballer to looktarget; zero when the two coincide or
  // there is no target.
  Vec3 dir() const;
  void ResetLook();
};
