#pragma once
// Decides an animator's states from its parameters. Each animator owns one.
#include <memory>

class Animator;

class AnimatorController {
 public:
  virtual ~AnimatorController() = default;
  // Once, when the animator takes the controller: add the parameters and states, resolve
  // parameter names to ids (so the frame never looks names up) and pick the first state.
  virtual void Setup(Animator& animator) = 0;
  // Each frame before the clips advance: switch states as the parameters say.
  virtual void Update(Animator& animator) {}
  // A fresh controller with the same settings, for a copied animator.
  virtual std::unique_ptr<AnimatorController> Clone() const = 0;
};
