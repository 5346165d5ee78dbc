#pragma once
// A fixed pool of goal-celebration effects, built from a template at first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EffectManager : public Component {
 public:
  Node* GoalEffect = nullptr;
  int GoalEffectCount = 2;

  void OnStart() override { InitEffect(GoalEffectCount); }
  void InitEffect(int n);
  void ShowGoalEffect(Vec3 pos);
  const std::vector<Node*>& Pool() const { return goalEffectList; }

 private:
  std::vector<Node*> goalEffectList;
};
