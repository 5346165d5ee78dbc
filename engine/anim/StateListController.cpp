/*
 * Registers one animator state per clip, then plays the first state if one is named.
 */
#include "engine/anim/StateListController.h"

#include <utility>

#include "engine/anim/Animator.h"

StateListController::StateListController(std::vector<NodeClip> clips, std::string firstState)
    : clips_(std::move(clips)), firstState_(std::move(firstState)) {}

void StateListController::Setup(Animator& animator) {
  for (const NodeClip& clip : clips_) {
    AnimatorState s;
    s.name = clip.Name();
    // The state borrows the clip, so this controller must outlive its use.
    s.nodeClip = &clip;
    animator.AddState(std::move(s));
  }
  if (!firstState_.empty()) animator.Play(firstState_, 0.0f);
}
