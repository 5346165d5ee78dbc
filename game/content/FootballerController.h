#pragma once
// The footballer's character: locomotion blended from "MovementSpeed", the one-shot strikes
// "kick", "SoccerPass" and "throwin" that return to locomotion, and while "Celebration" is
// true the celebration chosen by "whichCeleb" (0, 1 or 2).
#include <memory>

#include "engine/anim/AnimatorController.h"

class FootballerController final : public AnimatorController {
 public:
  struct Settings {
    // "MovementSpeed" at which the run and the sprint play fully; idle is at 0.
    float runSpeed = 8.0f;
    float sprintSpeed = 16.0f;
    float fade = 0.15f;
    // The goalkeeper stands in the crouched ready stance instead of the idle.
    bool goalkeeper = false;
  };

  // State names besides the strikes.
  static constexpr const char* kLocomotion = "Locomotion";
  static constexpr const char* kCelebrations[3] = {"CelebrateJump", "CelebrateKneeSlide", "CelebrateSpin"};

  FootballerController() = default;
  explicit FootballerController(const Settings& settings) : settings_(settings) {}

  void Setup(Animator& animator) override;
  std::unique_ptr<AnimatorController> Clone() const override { return std::make_unique<FootballerController>(settings_); }
  void Update(Animator& animator) override;

 private:
  Settings settings_;
  int celebrationId_ = -1;
  int whichId_ = -1;
  int locomotion_ = -1;
  int celebrations_[3] = {-1, -1, -1};
};
