#include "game/content/FootballerSkeleton.h"

namespace humanoid {
const Skeleton& FootballerSkeleton() {
  static const Skeleton s = [] {
    Skeleton k;
    // Hips 1.0 above the ground, head bone at the base of the skull (the skull reaches 2.0),
    // ankles 0.07 above the ground. Arms hang straight down, so a zero rotation is "at rest".
    k.AddBone("Hips", -1, {0.0f, 1.0f, 0.0f});
    k.AddBone("Spine", Hips, {0.0f, 0.12f, 0.0f});
    k.AddBone("Chest", Spine, {0.0f, 0.2f, 0.0f});
    k.AddBone("Neck", Chest, {0.0f, 0.33f, 0.0f});
    k.AddBone("Head", Neck, {0.0f, 0.12f, 0.02f});
    k.AddBone("LeftUpperArm", Chest, {-0.21f, 0.28f, 0.0f});
    k.AddBone("LeftLowerArm", LeftUpperArm, {0.0f, -0.32f, 0.0f});
    k.AddBone("LeftHand", LeftLowerArm, {0.0f, -0.28f, 0.0f});
    k.AddBone("RightUpperArm", Chest, {0.21f, 0.28f, 0.0f});
    k.AddBone("RightLowerArm", RightUpperArm, {0.0f, -0.32f, 0.0f});
    k.AddBone("RightHand", RightLowerArm, {0.0f, -0.28f, 0.0f});
    k.AddBone("LeftUpperLeg", Hips, {-0.1f, -0.05f, 0.0f});
    k.AddBone("LeftLowerLeg", LeftUpperLeg, {0.0f, -0.45f, 0.0f});
    k.AddBone("LeftFoot", LeftLowerLeg, {0.0f, -0.43f, 0.0f});
    k.AddBone("RightUpperLeg", Hips, {0.1f, -0.05f, 0.0f});
    k.AddBone("RightLowerLeg", RightUpperLeg, {0.0f, -0.45f, 0.0f});
    k.AddBone("RightFoot", RightLowerLeg, {0.0f, -0.43f, 0.0f});
    return k;
  }();
  return s;
}
}  // namespace humanoid
