#pragma once
// The animation tests' own rig: a small skeleton with a spine-chest-neck-head chain and an
// arm, clips of its own, and a controller that blends them along "speed".
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace animtest {

// Unsigned angle in degrees between two rotations (atan2 keeps small angles precise).
inline float AngleBetween(const Quat& a, const Quat& b) {
  const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)) * math::kRadToDeg;
}

enum RigBone : int { Root, Spine, Chest, Neck, Head, Arm, RigBoneCount };

inline const Skeleton& RigSkeleton() {
  static const Skeleton s = [] {
    Skeleton k;
    k.AddBone("Root", -1, {0.0f, 1.0f, 0.0f});
    k.AddBone("Spine", Root, {0.0f, 0.2f, 0.0f});
    k.AddBone("Chest", Spine, {0.0f, 0.2f, 0.0f});
    k.AddBone("Neck", Chest, {0.0f, 0.3f, 0.0f});
    k.AddBone("Head", Neck, {0.0f, 0.1f, 0.0f});
    k.AddBone("Arm", Chest, {0.2f, 0.25f, 0.0f});
    return k;
  }();
  return s;
}

struct RigClips {
  SkeletonClip still;  // loop: the bind pose
  SkeletonClip sway;   // loop: the spine turns 30 degrees either way
  SkeletonClip wave;   // one-shot, 0.5 s: the arm rises sideways to 120 degrees and stays
};

inline const RigClips& Clips() {
  static const RigClips c{
      SkeletonClip(RigSkeleton(), SkeletonClipKeys{"still", 1.0f, true, {}, {}}),
      SkeletonClip(RigSkeleton(),
                   SkeletonClipKeys{"sway", 1.0f, true,
                                    {{Spine, {{0.0f, {0, 0, 0}}, {0.25f, {0, 30, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0, -30, 0}}, {1.0f, {0, 0, 0}}}}},
                                    {}}),
      SkeletonClip(RigSkeleton(),
                   SkeletonClipKeys{"wave", 0.5f, false, {{Arm, {{0.0f, {0, 0, 0}}, {0.1f, {0, 0, 120}}, {0.2f, {0, 0, 120}}, {0.5f, {0, 0, 120}}}}}, {}}),
  };
  return c;
}

// "Move" blends still and sway along "speed" (0 to 1); "wave" plays once and fades back.
class RigController final : public AnimatorController {
 public:
  void Setup(Animator& a) override {
    a.SetSkeleton(&RigSkeleton());
    AnimatorState move;
    move.name = "Move";
    move.clips = {&Clips().still, &Clips().sway};
    move.thresholds = {0.0f, 1.0f};
    move.blendParameter = a.AddParameter("speed", AnimatorParameterType::Float);
    const int moveIndex = a.AddState(move);
    AnimatorState wave;
    wave.name = "wave";
    wave.clips = {&Clips().wave};
    wave.exitState = moveIndex;
    a.AddState(wave);
    a.StartIn(moveIndex);
  }
  std::unique_ptr<AnimatorController> Clone() const override { return std::make_unique<RigController>(); }
};

inline Animator* MakeRig(const char* name) {
  return Node::Create(name)->AddComponent<Animator>(std::make_unique<RigController>());
}

}  // namespace animtest
