#pragma once
// The footballer's skeleton: about two units tall, standing with arms at the sides, facing +z.
#include "engine/anim/Skeleton.h"

// Bone indices of humanoid::FootballerSkeleton(). Left is -x.
namespace humanoid {
enum Bone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  BoneCount
};

const Skeleton& FootballerSkeleton();
}  // namespace humanoid
