#pragma once
// Named states only, each a clip of node tracks, played by name (a formation board's
// "442", "433", ...). No parameters; nothing moves until a state is played, unless a first
// state is given.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"

class StateListController final : public AnimatorController {
 public:
  // Each clip becomes a state of the clip's name.
  explicit StateListController(std::vector<NodeClip> clips, std::string firstState = {});

  void Setup(Animator& animator) override;
  std::unique_ptr<AnimatorController> Clone() const override { return std::make_unique<StateListController>(clips_, firstState_); }

 private:
  std::vector<NodeClip> clips_;  // never resized after construction: states point into it
  std::string firstState_;
};
