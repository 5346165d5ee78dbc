#pragma once
// Turns the footballer's head toward the ball in the animation's look-at pass.
#include "engine/core/Component.h"

class Animator;

class PlayerLookAt : public Component {
 public:
  bool IkActive = true;

  void OnStart() override;
  void OnLookAtPass() override;

 private:
  Node* football = nullptr;
  Animator* anim = nullptr;
};
