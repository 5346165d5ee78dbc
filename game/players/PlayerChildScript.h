#pragma once
// The footballer's pickup zone: takes the ball on contact when the rules allow.
#include "engine/core/Component.h"

class PlayerScript;

class PlayerChildScript : public Component {
 public:
  bool canTake = true;

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  PlayerScript* parent_player = nullptr;
};
