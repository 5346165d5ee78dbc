#pragma once
// The clips of humanoid::FootballerSkeleton(), written as keyframes in code and baked on first use.
#include "engine/anim/Clip.h"
#include "game/content/FootballerSkeleton.h"

namespace humanoid {

struct ClipLibrary {
  SkeletonClip idle;        // loop: standing, breathing
  SkeletonClip run;         // loop: two strides, opposite arm and leg
  SkeletonClip sprint;      // loop: two longer, faster strides, leaning in
  SkeletonClip kick;        // one-shot: right-foot strike, contact at 0.3 s
  SkeletonClip pass;        // one-shot: right side-foot pass, contact at 0.3 s
  SkeletonClip throwIn;     // one-shot: two-handed throw from behind the head, release at 0.3 s
  SkeletonClip celebrateJump;       // loop: jumps with both arms up
  SkeletonClip celebrateKneeSlide;  // loop: on the knees, leaning back, arms wide
  SkeletonClip celebrateSpin;       // loop: turns on the spot pumping a fist
  SkeletonClip keeperIdle;  // loop: the goalkeeper's crouched ready stance
};

const ClipLibrary& Clips();

}  // namespace humanoid
