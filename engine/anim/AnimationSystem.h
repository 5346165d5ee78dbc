#pragma once
// Advances every live animator once a frame and applies the look-at after the look-at pass.
#include <vector>

#include "engine/core/System.h"

class Animator;

class AnimationSystem final : public System {
 public:
  // One per process, registered with the world on first use.
  static AnimationSystem& Get();
  // The system if it exists (null while the process starts or ends).
  static AnimationSystem* Existing() { return instance_; }
  // Whether anyone looks at skeleton poses. A headless run turns this off: the poses feed
  // nothing but the picture, while node animators (a prop carried along by a character)
  // still run, so the game plays the same either way.
  static void SetPosesNeeded(bool needed) {
    Get();  // so that a reset finds the setting
    posesNeeded_ = needed;
  }
  static bool PosesNeeded() { return posesNeeded_; }

  void Add(Animator* animator);
  void Remove(Animator* animator);
  int AnimatorCount() const { return static_cast<int>(animators_.size()); }
  const std::vector<Animator*>& Animators() const { return animators_; }

  void Animate(float dt) override;
  void AfterLookAtPass() override;
  void Reset() override { posesNeeded_ = true; }

  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;
  ~AnimationSystem() override;

 private:
  AnimationSystem();
  static inline AnimationSystem* instance_ = nullptr;
  static inline bool posesNeeded_ = true;
  std::vector<Animator*> animators_;  // enabled animators, in the order they were enabled
};
