/*
 * Registers the footballer's animation states with an Animator, then on each update fades between
 * locomotion and the celebrations. Setup stores the parameter and state ids that Update reads, so
 * it has to run first; until then they are -1. Update does not start the strikes.
 */
#include "game/content/FootballerController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "game/content/FootballerClips.h"

void FootballerController::Setup(Animator& animator) {
  const humanoid::ClipLibrary& clips = humanoid::Clips();
  animator.SetSkeleton(&humanoid::FootballerSkeleton());
  const int speed = animator.AddParameter("MovementSpeed", AnimatorParameterType::Float);
  whichId_ = animator.AddParameter("whichCeleb", AnimatorParameterType::Float);
  celebrationId_ = animator.AddParameter("Celebration", AnimatorParameterType::Bool);

  AnimatorState loco;
  loco.name = kLocomotion;
  loco.clips = {settings_.goalkeeper ? &clips.keeperIdle : &clips.idle, &clips.run, &clips.sprint};
  loco.thresholds = {0.0f, settings_.runSpeed, settings_.sprintSpeed};
  loco.blendParameter = speed;
  locomotion_ = animator.AddState(std::move(loco));

  auto strike = [&](const char* name, const SkeletonClip& clip) {
    AnimatorState s;
    s.name = name;
    s.clips = {&clip};
    // The id of locomotion is copied here, so that state has to be added before the strikes.
    s.exitState = locomotion_;
    s.exitFade = settings_.fade;
    animator.AddState(std::move(s));
  };
  strike("kick", clips.kick);
  strike("SoccerPass", clips.pass);
  strike("throwin", clips.throwIn);

  const SkeletonClip* celebrationClips[3] = {&clips.celebrateJump, &clips.celebrateKneeSlide, &clips.celebrateSpin};
  for (int i = 0; i < 3; ++i) {
    AnimatorState s;
    // Unlike the strikes, celebrations get no exit state: Update brings the footballer back.
    s.name = kCelebrations[i];
    s.clips = {celebrationClips[i]};
    celebrations_[i] = animator.AddState(std::move(s));
  }
  animator.StartIn(locomotion_);
}

void FootballerController::Update(Animator& animator) {
  const int current = animator.CurrentState();
  const bool celebrating = std::find(std::begin(celebrations_), std::end(celebrations_), current) != std::end(celebrations_);
  if (animator.GetBool(celebrationId_)) {
    // The game writes a whole number as a float; anything else picks the nearest of the three.
    const float which = animator.GetFloat(whichId_);
    // Rounded, then clamped: 1.6 gives 2, -3 gives 0 and 7 gives 2. NaN and infinity cannot be
    // rounded to an integer, so they give 0.
    const int index = std::isfinite(which) ? std::clamp(static_cast<int>(std::lround(which)), 0, 2) : 0;
    // Asking only when the state differs avoids requesting the same fade on every update.
    if (current != celebrations_[index]) animator.CrossFade(celebrations_[index], settings_.fade);
  } else if (celebrating) {
    animator.CrossFade(locomotion_, settings_.fade);
  }
}
