#pragma once
// Deactivates its object a set time after each activation, so a pooled effect frees itself.
#include "engine/core/Component.h"

class SelfDestroyer : public Component {
 public:
  float dietimer = 3.0f;

  SelfDestroyer() { Callable("DestroyMe", &SelfDestroyer::DestroyMe); }
  void OnEnable() override {
    CancelCalls("DestroyMe");  // a re-activation restarts the timer
    CallLater("DestroyMe", dietimer);
  }
  Component* CloneTo(Node& target) const override {
    auto* c = target.AddComponent<SelfDestroyer>();
    c->dietimer = dietimer;
    return c;
  }

 private:
  void DestroyMe() { GetNode()->SetActive(false); }
};
