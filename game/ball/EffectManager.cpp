/*
 * Clones a template into hidden copies up front, then shows a free one at each goal.
 */
#include "game/ball/EffectManager.h"

#include "engine/core/Log.h"

void EffectManager::InitEffect(int n) {
  goalEffectList.clear();
  if (n > 0 && !GoalEffect) {
    Log::Debug("EffectManager has no goal effect template; goals show no effect");
    return;
  }
  for (int i = 0; i < n; ++i) {
    Node* copy = Node::Clone(GoalEffect);
    // Hidden copies count as free for ShowGoalEffect().
    copy->SetActive(false);
    goalEffectList.push_back(copy);
  }
}

void EffectManager::ShowGoalEffect(Vec3 pos) {
  for (Node* e : goalEffectList) {
    // An active copy is still in use, so it is not moved.
    if (!e || e->ActiveInHierarchy()) continue;
    e->SetPosition(pos);
    e->SetEulerAngles({0.0f, 270.0f, 0.0f});
    e->SetActive(true);
    return;
  }
  // Every copy is still showing: this goal shows nothing.
}
