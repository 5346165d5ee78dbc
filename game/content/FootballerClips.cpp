// Keyframes of the footballer's clips. Angles are degrees on top of the bind pose (arms
// hanging, legs straight). Signs, for every bone: +x pitches forward/down (a thigh at -x
// swings forward, a knee at +x bends, a forearm at -x bends the elbow, a spine at +x leans
// in, a head at +x looks down); +y turns toward +x; +z tilts toward +x (the left arm lifts
// sideways at -z, the right at +z).
#include "game/content/FootballerClips.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/content/FootballerSkeleton.h"

namespace humanoid {
namespace {

using Keys = std::vector<EulerKey>;

// A pitch-only track, the common case.
Keys Pitch(std::initializer_list<std::pair<float, float>> keys) {
  Keys out;
  for (const auto& [t, x] : keys) out.push_back({t, {x, 0.0f, 0.0f}});
  return out;
}

Keys Still(const Vec3& degrees) { return {{0.0f, degrees}}; }

// The other side of a symmetric cycle: half a period later, with yaw and roll mirrored.
// The keys must include one at 0 and one at half the period.
Keys OtherSide(const Keys& keys, float duration) {
  const float half = duration * 0.5f;
  Keys out;
  for (const EulerKey& k : keys) {
    if (k.time >= duration) continue;  // the closing key is re-made below
    float t = k.time + half;
    if (t >= duration) t -= duration;
    out.push_back({t, {k.value.x, -k.value.y, -k.value.z}});
  }
  std::sort(out.begin(), out.end(), [](const EulerKey& a, const EulerKey& b) { return a.time < b.time; });
  if (!out.empty()) out.push_back({duration, out.front().value});
  return out;
}

// Yaw and roll mirrored, same timing: the right side of a pose held by both.
Keys Mirror(Keys keys) {
  for (EulerKey& k : keys) k.value = {k.value.x, -k.value.y, -k.value.z};
  return keys;
}

SkeletonClip Make(SkeletonClipKeys keys) { return SkeletonClip(humanoid::FootballerSkeleton(), keys); }

// ---- locomotion ----
SkeletonClip Idle() {
  const float d = 2.4f;
  SkeletonClipKeys k{"idle", d, true, {}, {{0.0f, 0.0f}, {1.2f, -0.008f}, {d, 0.0f}}};
  k.bones = {
      {Spine, {{0.0f, {2, 0, 0}}, {1.2f, {3, 0, 0}}, {d, {2, 0, 0}}}},
      {Chest, {{0.0f, {0, 0, 0}}, {1.2f, {-2, 0, 0}}, {d, {0, 0, 0}}}},
      {Head, {{0.0f, {-2, 0, 0}}, {1.2f, {0, 0, 0}}, {d, {-2, 0, 0}}}},
      {LeftUpperArm, {{0.0f, {0, 0, -6}}, {1.2f, {2, 0, -8}}, {d, {0, 0, -6}}}},
      {RightUpperArm, {{0.0f, {0, 0, 6}}, {1.2f, {2, 0, 8}}, {d, {0, 0, 6}}}},
      {LeftLowerArm, Still({-12, 0, 0})},
      {RightLowerArm, Still({-12, 0, 0})},
      {LeftUpperLeg, Still({0, -4, -3})},
      {RightUpperLeg, Still({0, 4, 3})},
      {LeftLowerLeg, Still({4, 0, 0})},
      {RightLowerLeg, Still({4, 0, 0})},
      {LeftFoot, Still({-2, 0, 3})},
      {RightFoot, Still({-2, 0, -3})},
  };
  return Make(std::move(k));
}

// Run and sprint share their shape: left foot lands at 0, right at half the period.
struct Stride {
  float duration;
  Keys thigh, knee, foot, arm, elbow;
  float lean, hipsYaw, chestYaw, headPitch, rootLow, rootHigh;
};

SkeletonClip Cycle(const char* name, const Stride& s) {
  const float d = s.duration, h = d * 0.5f, q = d * 0.25f;
  SkeletonClipKeys k{name, d, true, {},
                     {{0.0f, s.rootHigh}, {q, s.rootLow}, {h, s.rootHigh}, {h + q, s.rootLow}, {d, s.rootHigh}}};
  k.bones = {
      {LeftUpperLeg, s.thigh},
      {RightUpperLeg, OtherSide(s.thigh, d)},
      {LeftLowerLeg, s.knee},
      {RightLowerLeg, OtherSide(s.knee, d)},
      {LeftFoot, s.foot},
      {RightFoot, OtherSide(s.foot, d)},
      {LeftUpperArm, s.arm},
      {RightUpperArm, OtherSide(s.arm, d)},
      {LeftLowerArm, s.elbow},
      {RightLowerArm, OtherSide(s.elbow, d)},
      // The pelvis turns the landing leg's hip forward, the shoulders turn against it.
      {Hips, {{0.0f, {0, s.hipsYaw, 0}}, {h, {0, -s.hipsYaw, 0}}, {d, {0, s.hipsYaw, 0}}}},
      {Spine, Still({s.lean, 0, 0})},
      {Chest, {{0.0f, {0, s.chestYaw, 0}}, {h, {0, -s.chestYaw, 0}}, {d, {0, s.chestYaw, 0}}}},
      {Head, Still({s.headPitch, 0, 0})},
  };
  return Make(std::move(k));
}

SkeletonClip Run() {
  const float d = 0.7f;
  Stride s{d,
           Pitch({{0.0f, -30}, {0.175f, 0}, {0.35f, 25}, {0.525f, -45}, {d, -30}}),
           Pitch({{0.0f, 15}, {0.175f, 35}, {0.35f, 40}, {0.44f, 100}, {0.6f, 60}, {d, 15}}),
           Pitch({{0.0f, -10}, {0.175f, 0}, {0.35f, 35}, {0.525f, 10}, {d, -10}}),
           // The arm swings against its own side's leg, so against the other side's arm.
           {{0.0f, {25, 0, -10}}, {0.175f, {0, 0, -8}}, {0.35f, {-35, 0, -10}}, {0.525f, {30, 0, -12}}, {d, {25, 0, -10}}},
           Pitch({{0.0f, -75}, {0.35f, -95}, {d, -75}}),
           8.0f, 5.0f, -9.0f, -6.0f, -0.09f, -0.05f};
  return Cycle("run", s);
}

SkeletonClip Sprint() {
  const float d = 0.56f;
  Stride s{d,
           Pitch({{0.0f, -40}, {0.14f, -5}, {0.28f, 30}, {0.42f, -65}, {d, -40}}),
           Pitch({{0.0f, 20}, {0.14f, 40}, {0.28f, 50}, {0.36f, 120}, {0.48f, 80}, {d, 20}}),
           Pitch({{0.0f, -5}, {0.14f, 5}, {0.28f, 40}, {0.42f, 10}, {d, -5}}),
           {{0.0f, {40, 0, -8}}, {0.14f, {0, 0, -6}}, {0.28f, {-55, 0, -8}}, {0.42f, {50, 0, -10}}, {d, {40, 0, -8}}},
           Pitch({{0.0f, -85}, {0.28f, -105}, {d, -85}}),
           15.0f, 7.0f, -11.0f, -12.0f, -0.12f, -0.1f};
  return Cycle("sprint", s);
}

// ---- ball strikes ----
SkeletonClip Kick() {
  SkeletonClipKeys k{"kick", 1.0f, false, {},
                     {{0.0f, -0.04f}, {0.15f, -0.08f}, {0.3f, -0.05f}, {0.45f, 0.0f}, {0.7f, -0.03f}, {1.0f, 0.0f}}};
  k.bones = {
      {RightUpperLeg, Pitch({{0.0f, -10}, {0.15f, 40}, {0.3f, -60}, {0.45f, -85}, {0.7f, -30}, {1.0f, 0}})},
      {RightLowerLeg, Pitch({{0.0f, 20}, {0.15f, 100}, {0.3f, 15}, {0.45f, 20}, {0.7f, 40}, {1.0f, 5}})},
      {RightFoot, Pitch({{0.0f, 0}, {0.15f, 30}, {0.3f, 35}, {0.45f, 30}, {1.0f, 0}})},
      {LeftUpperLeg, Pitch({{0.0f, -20}, {0.15f, -15}, {0.3f, 5}, {0.45f, 10}, {0.7f, 0}, {1.0f, 0}})},
      {LeftLowerLeg, Pitch({{0.0f, 30}, {0.3f, 25}, {0.45f, 20}, {1.0f, 5}})},
      // The planted side's arm goes out for balance, the kicking side's swings back.
      {LeftUpperArm, {{0.0f, {0, 0, -10}}, {0.15f, {-10, 0, -40}}, {0.3f, {-30, 0, -60}}, {0.45f, {-20, 0, -50}}, {1.0f, {0, 0, -8}}}},
      {RightUpperArm, {{0.0f, {0, 0, 10}}, {0.15f, {-20, 0, 15}}, {0.3f, {40, 0, 25}}, {0.45f, {30, 0, 20}}, {1.0f, {0, 0, 8}}}},
      {LeftLowerArm, Pitch({{0.0f, -30}, {0.3f, -40}, {1.0f, -12}})},
      {RightLowerArm, Pitch({{0.0f, -30}, {0.3f, -25}, {1.0f, -12}})},
      // Wind-up turns the kicking hip back, the strike drives it through.
      {Hips, {{0.0f, {0, 0, 0}}, {0.15f, {0, 15, 0}}, {0.3f, {0, -15, 0}}, {0.45f, {0, -25, 0}}, {1.0f, {0, 0, 0}}}},
      {Spine, Pitch({{0.0f, 5}, {0.15f, 0}, {0.3f, -10}, {0.45f, -12}, {1.0f, 3}})},
      {Chest, {{0.0f, {0, 0, 0}}, {0.15f, {0, -10, 0}}, {0.3f, {0, 10, 0}}, {0.45f, {0, 15, 0}}, {1.0f, {0, 0, 0}}}},
      {Head, Pitch({{0.0f, 5}, {0.15f, 20}, {0.3f, 25}, {0.45f, 15}, {1.0f, 0}})},
  };
  return Make(std::move(k));
}

SkeletonClip Pass() {
  SkeletonClipKeys k{"pass", 0.8f, false, {}, {{0.0f, -0.03f}, {0.3f, -0.05f}, {0.8f, 0.0f}}};
  k.bones = {
      // Side-foot: the thigh turns out so the inside of the foot meets the ball.
      {RightUpperLeg, {{0.0f, {-5, 0, 0}}, {0.15f, {25, 30, 0}}, {0.3f, {-30, 40, 0}}, {0.45f, {-40, 35, 0}}, {0.8f, {0, 0, 0}}}},
      {RightLowerLeg, Pitch({{0.0f, 10}, {0.15f, 45}, {0.3f, 15}, {0.45f, 20}, {0.8f, 5}})},
      {RightFoot, Pitch({{0.0f, 0}, {0.3f, -10}, {0.8f, 0}})},
      {LeftUpperLeg, Pitch({{0.0f, -10}, {0.3f, -5}, {0.8f, 0}})},
      {LeftLowerLeg, Pitch({{0.0f, 25}, {0.3f, 20}, {0.8f, 5}})},
      {LeftUpperArm, {{0.0f, {0, 0, -10}}, {0.3f, {-20, 0, -35}}, {0.8f, {0, 0, -8}}}},
      {RightUpperArm, {{0.0f, {0, 0, 10}}, {0.3f, {20, 0, 20}}, {0.8f, {0, 0, 8}}}},
      {LeftLowerArm, Pitch({{0.0f, -30}, {0.8f, -12}})},
      {RightLowerArm, Pitch({{0.0f, -30}, {0.8f, -12}})},
      {Hips, {{0.0f, {0, 0, 0}}, {0.15f, {0, 10, 0}}, {0.3f, {0, -8, 0}}, {0.8f, {0, 0, 0}}}},
      {Spine, Pitch({{0.0f, 5}, {0.8f, 2}})},
      {Head, Pitch({{0.0f, 5}, {0.3f, 20}, {0.8f, 0}})},
  };
  return Make(std::move(k));
}

SkeletonClip ThrowIn() {
  SkeletonClipKeys k{"throwin", 1.0f, false, {}, {{0.0f, -0.04f}, {0.3f, -0.06f}, {1.0f, 0.0f}}};
  // Both arms start overhead with the ball behind the head (past -180 is behind).
  const Keys arm = {{0.0f, {-190, 0, -15}}, {0.15f, {-200, 0, -15}}, {0.3f, {-150, 0, -12}},
                    {0.45f, {-110, 0, -10}}, {0.7f, {-40, 0, -8}},    {1.0f, {0, 0, -6}}};
  const Keys elbow = Pitch({{0.0f, -90}, {0.15f, -100}, {0.3f, -20}, {0.45f, -10}, {1.0f, -12}});
  k.bones = {
      {LeftUpperArm, arm},
      {RightUpperArm, Mirror(arm)},
      {LeftLowerArm, elbow},
      {RightLowerArm, elbow},
      {Spine, Pitch({{0.0f, -10}, {0.15f, -20}, {0.3f, 10}, {0.45f, 20}, {1.0f, 3}})},
      {Chest, Pitch({{0.0f, -5}, {0.15f, -10}, {0.3f, 10}, {1.0f, 0}})},
      {Head, Pitch({{0.0f, -5}, {0.15f, -10}, {0.3f, 0}, {1.0f, 0}})},
      // Feet stay down, one ahead of the other.
      {LeftUpperLeg, Pitch({{0.0f, -20}, {1.0f, -5}})},
      {LeftLowerLeg, Pitch({{0.0f, 15}, {1.0f, 5}})},
      {RightUpperLeg, Pitch({{0.0f, 10}, {1.0f, 0}})},
      {RightLowerLeg, Pitch({{0.0f, 20}, {1.0f, 5}})},
      {RightFoot, Pitch({{0.0f, 15}, {1.0f, 0}})},
  };
  return Make(std::move(k));
}

// ---- celebrations ----
SkeletonClip CelebrateJump() {
  const float d = 1.0f;
  SkeletonClipKeys k{"celebrate_jump", d, true, {},
                     {{0.0f, -0.1f}, {0.15f, 0.05f}, {0.35f, 0.28f}, {0.55f, 0.05f}, {0.75f, -0.12f}, {d, -0.1f}}};
  const Keys arm = {{0.0f, {-10, 0, -150}}, {0.35f, {-10, 0, -170}}, {0.75f, {-10, 0, -140}}, {d, {-10, 0, -150}}};
  const Keys elbow = Pitch({{0.0f, -30}, {0.35f, -5}, {0.75f, -40}, {d, -30}});
  const Keys thigh = Pitch({{0.0f, -35}, {0.35f, -5}, {0.75f, -40}, {d, -35}});
  const Keys knee = Pitch({{0.0f, 60}, {0.35f, 10}, {0.75f, 70}, {d, 60}});
  const Keys foot = Pitch({{0.0f, -20}, {0.35f, 30}, {0.75f, -25}, {d, -20}});
  k.bones = {
      {LeftUpperArm, arm},     {RightUpperArm, Mirror(arm)}, {LeftLowerArm, elbow}, {RightLowerArm, elbow},
      {LeftUpperLeg, thigh},   {RightUpperLeg, thigh},       {LeftLowerLeg, knee},  {RightLowerLeg, knee},
      {LeftFoot, foot},        {RightFoot, foot},
      {Spine, Pitch({{0.0f, 10}, {0.35f, -8}, {0.75f, 12}, {d, 10}})},
      {Head, Pitch({{0.0f, -10}, {0.35f, -25}, {0.75f, -5}, {d, -10}})},
  };
  return Make(std::move(k));
}

SkeletonClip CelebrateKneeSlide() {
  const float d = 1.2f;
  // Kneeling: thighs upright, shins flat behind on the ground, hips down by a thigh's length.
  SkeletonClipKeys k{"celebrate_knee_slide", d, true, {}, {{0.0f, -0.45f}, {0.6f, -0.47f}, {d, -0.45f}}};
  const Keys arm = {{0.0f, {-20, 0, -85}}, {0.3f, {-30, 0, -95}}, {0.6f, {-20, 0, -85}}, {0.9f, {-30, 0, -95}}, {d, {-20, 0, -85}}};
  const Keys elbow = Pitch({{0.0f, -60}, {0.3f, -110}, {0.6f, -60}, {0.9f, -110}, {d, -60}});
  k.bones = {
      {LeftUpperArm, arm},
      {RightUpperArm, Mirror(arm)},
      {LeftLowerArm, elbow},
      {RightLowerArm, elbow},
      {LeftUpperLeg, Still({10, 0, -5})},
      {RightUpperLeg, Still({10, 0, 5})},
      {LeftLowerLeg, Still({90, 0, 0})},
      {RightLowerLeg, Still({90, 0, 0})},
      {LeftFoot, Still({60, 0, 0})},
      {RightFoot, Still({60, 0, 0})},
      {Spine, Pitch({{0.0f, -20}, {0.6f, -25}, {d, -20}})},
      {Chest, Still({-10, 0, 0})},
      {Neck, Still({-5, 0, 0})},
      // Shouting up at the stands, looking from side to side.
      {Head, {{0.0f, {-15, 0, 0}}, {0.3f, {-20, 10, 0}}, {0.9f, {-20, -10, 0}}, {d, {-15, 0, 0}}}},
  };
  return Make(std::move(k));
}

SkeletonClip CelebrateSpin() {
  const float d = 1.2f;
  SkeletonClipKeys k{"celebrate_spin", d, true, {},
                     {{0.0f, -0.02f}, {0.15f, 0.03f}, {0.3f, -0.02f}, {0.45f, 0.03f}, {0.6f, -0.02f},
                      {0.75f, 0.03f}, {0.9f, -0.02f}, {1.05f, 0.03f}, {d, -0.02f}}};
  // One full turn per loop; the keys run past 360 so the turn never unwinds.
  k.bones = {
      {Hips, {{0.0f, {0, 0, 0}}, {0.3f, {0, 90, 0}}, {0.6f, {0, 180, 0}}, {0.9f, {0, 270, 0}}, {d, {0, 360, 0}}}},
      {RightUpperArm, Still({-20, 0, 150})},
      {RightLowerArm, Pitch({{0.0f, -30}, {0.15f, -95}, {0.3f, -30}, {0.45f, -95}, {0.6f, -30}, {0.75f, -95},
                             {0.9f, -30}, {1.05f, -95}, {d, -30}})},
      {LeftUpperArm, Still({-10, 0, -30})},
      {LeftLowerArm, Still({-60, 0, 0})},
      {LeftUpperLeg, Pitch({{0.0f, -10}, {0.3f, 5}, {0.6f, -10}, {0.9f, 5}, {d, -10}})},
      {RightUpperLeg, Pitch({{0.0f, 5}, {0.3f, -10}, {0.6f, 5}, {0.9f, -10}, {d, 5}})},
      {LeftLowerLeg, Pitch({{0.0f, 25}, {0.3f, 10}, {0.6f, 25}, {0.9f, 10}, {d, 25}})},
      {RightLowerLeg, Pitch({{0.0f, 10}, {0.3f, 25}, {0.6f, 10}, {0.9f, 25}, {d, 10}})},
      {Spine, Still({-5, 0, 0})},
      {Head, Still({-10, 0, 0})},
  };
  return Make(std::move(k));
}

// ---- goalkeeper ----
SkeletonClip KeeperIdle() {
  const float d = 1.6f;
  // Knees bent and wide, weight forward, hands out in front; the head stays level.
  SkeletonClipKeys k{"keeper_idle", d, true, {}, {{0.0f, -0.2f}, {0.8f, -0.23f}, {d, -0.2f}}};
  k.bones = {
      {LeftUpperLeg, {{0.0f, {-50, 0, -15}}, {0.8f, {-54, 0, -15}}, {d, {-50, 0, -15}}}},
      {RightUpperLeg, {{0.0f, {-50, 0, 15}}, {0.8f, {-54, 0, 15}}, {d, {-50, 0, 15}}}},
      {LeftLowerLeg, Pitch({{0.0f, 75}, {0.8f, 82}, {d, 75}})},
      {RightLowerLeg, Pitch({{0.0f, 75}, {0.8f, 82}, {d, 75}})},
      {LeftFoot, Pitch({{0.0f, -25}, {0.8f, -28}, {d, -25}})},
      {RightFoot, Pitch({{0.0f, -25}, {0.8f, -28}, {d, -25}})},
      {Hips, {{0.0f, {0, 3, 0}}, {0.8f, {0, -3, 0}}, {d, {0, 3, 0}}}},
      {Spine, Still({25, 0, 0})},
      {Chest, Still({5, 0, 0})},
      {Neck, Still({-10, 0, 0})},
      {Head, Still({-20, 0, 0})},
      {LeftUpperArm, {{0.0f, {-45, 0, -30}}, {0.8f, {-50, 0, -32}}, {d, {-45, 0, -30}}}},
      {RightUpperArm, {{0.0f, {-45, 0, 30}}, {0.8f, {-50, 0, 32}}, {d, {-45, 0, 30}}}},
      {LeftLowerArm, Still({-45, 0, 0})},
      {RightLowerArm, Still({-45, 0, 0})},
  };
  return Make(std::move(k));
}

}  // namespace

const ClipLibrary& Clips() {
  static const ClipLibrary library{Idle(),  Run(),           Sprint(),          Kick(),           Pass(),
                                   ThrowIn(), CelebrateJump(), CelebrateKneeSlide(), CelebrateSpin(), KeeperIdle()};
  return library;
}

}  // namespace humanoid
