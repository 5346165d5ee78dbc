#pragma once
// Shows the pooled goal effect.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EffectManager : public Component {
 public:
  void ShowGoalEffect(Vec3 pos);
};
