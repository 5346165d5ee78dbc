#pragma once
// The ball holder of a footballer: its local offset carries the held ball (a child of the
// holder) through a dribble chosen by the integer "speed": still at the feet, a jog dribble,
// or a sprint dribble pushed further ahead.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"

class DribbleController final : public AnimatorController {
 public:
  struct Settings {
    // "speed" from which the jog and the sprint dribble play. The game writes its movement
    // speed, truncated: about 8 to 10 running, about 16 sprinting.
    int jogFrom = 1;
    int sprintFrom = 12;
    float fade = 0.2f;
  };

  static constexpr const char* kStates[3] = {"DribbleStill", "DribbleJog", "DribbleSprint"};

  DribbleController() = default;
  explicit DribbleController(const Settings& settings) : settings_(settings) {}

  void Setup(Animator& animator) override;
  std::unique_ptr<AnimatorController> Clone() const override { return std::make_unique<DribbleController>(settings_); }
  void Update(Animator& animator) override;

  // The clips: the holder's offset from where it was first placed, forward in z, up in y.
  struct Clips {
    NodeClip still, jog, sprint;
  };
  static const Clips& DribbleClips();

 private:
  Settings settings_;
  int speedId_ = -1;
  int states_[3] = {-1, -1, -1};
};
