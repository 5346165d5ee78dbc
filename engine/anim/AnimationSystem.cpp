/*
 * Keeps the list of registered animators and runs them in two passes, Animate to evaluate them and
 * AfterLookAtPass to finish the look-at targets set in between.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem system;
  return system;
}

AnimationSystem::AnimationSystem() {
  instance_ = this;
  World::Get().AddSystem(this);
}

AnimationSystem::~AnimationSystem() { instance_ = nullptr; }

void AnimationSystem::Add(Animator* animator) {
  // A second entry would advance the same animator twice per update.
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) { std::erase(animators_, animator); }

void AnimationSystem::Animate(float dt) {
  // A node queued for destruction this frame is not worth animating.
  for (Animator* a : animators_) {
    if (a->GetNode()->IsDestroyPending()) continue;
    // With poses switched off, animators without a skeleton still run. AfterLookAtPass repeats
    // both tests so that it skips the same animators.
    if (!posesNeeded_ && a->GetSkeleton()) continue;
    a->Evaluate(dt);
  }
}

void AnimationSystem::AfterLookAtPass() {
  for (Animator* a : animators_) {
    if (a->GetNode()->IsDestroyPending()) continue;
    if (!posesNeeded_ && a->GetSkeleton()) continue;
    a->FinishLookAt();
  }
}
