// The footballer's skeleton and the plausibility of its clips.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "game/content/FootballerClips.h"
#include "tests/support/TestSupport.h"

namespace {
using namespace humanoid;

// Checks the footballer's skeleton and clips directly, without a scene or an animator. A clip is
// sampled at normalized times into a Pose that starts from the bind pose, and ComputeModelPose
// turns that into model-space bone positions where heights or reach are needed. The clip tests
// look at the motion as a whole: its turning direction, how limbs move against each other, and how
// low the feet come.
TEST(FootballerSkeletonTest, TwoUnitsTallWithParentsFirst) {
  const Skeleton& s = humanoid::FootballerSkeleton();
  ASSERT_EQ(s.BoneCount(), humanoid::BoneCount);
  std::set<std::string> names;
  for (int i = 0; i < s.BoneCount(); ++i) {
    // Parents before children lets one forward pass build the model pose. The root passes too,
    // since its parent is -1.
    EXPECT_LT(s.Parent(i), i) << s.BoneName(i);
    EXPECT_EQ(s.FindBone(s.BoneName(i)), i);
    names.insert(s.BoneName(i));
  }
  // The set drops duplicates, so equal sizes mean that each bone name is unique.
  EXPECT_EQ(names.size(), static_cast<size_t>(s.BoneCount()));
  EXPECT_EQ(s.Parent(Hips), -1);

  const auto& m = s.BindModelPose();
  EXPECT_NEAR(m[Head].position.y, 1.77f, 0.05f);
  for (int foot : {LeftFoot, RightFoot}) {
    EXPECT_GT(m[foot].position.y, 0.0f);
    EXPECT_LT(m[foot].position.y, 0.15f);
  }
  EXPECT_LT(m[LeftHand].position.x, 0.0f) << "left is -x";
  EXPECT_GT(m[RightHand].position.x, 0.0f);
  // The inverse bind matrices undo the bind pose.
  const Mat4 id = ToMatrix(m[Head]) * s.InverseBindMatrices()[Head];
  // A point away from the origin with three different coordinates exposes errors in rotation as
  // well as in translation.
  EXPECT_NEAR(glm::length(Vec4(id * Vec4(1, 2, 3, 1)) - Vec4(1, 2, 3, 1)), 0.0f, 1e-4f);
}

TEST(FootballerClipsTest, FullTurnKeysKeepTurningThroughTheLoop) {
  // A spin keyed 0..360 must turn one way all the way round, not unwind at the wrap.
  const SkeletonClip& spin = Clips().celebrateSpin;
  Pose pose;
  pose.SetToBind(humanoid::FootballerSkeleton());
  float previousYaw = 0.0f, turned = 0.0f;
  // Both ends are sampled, so 49 poses give 48 steps averaging 7.5 degrees.
  for (int i = 0; i <= 48; ++i) {
    spin.Sample(static_cast<float>(i) / 48.0f, pose);
    const float yaw = math::YawOf(pose.rotations[Hips] * math::kForward);
    if (i > 0) {
      float step = yaw - previousYaw;
      // Yaw jumps where the angle wraps. Going from 176 to -176.5 gives -352.5, and adding 360
      // restores the true step of 7.5.
      if (step < -180) step += 360;
      if (step > 180) step -= 360;
      EXPECT_GT(step, 0.0f) << "frame " << i;
      turned += step;
    }
    previousYaw = yaw;
  }
  EXPECT_NEAR(turned, 360.0f, 1.0f);
}

// Model-space positions of two bones over one cycle of a clip.
std::vector<std::pair<float, float>> TrackZ(const SkeletonClip& clip, int a, int b) {
  const Skeleton& s = humanoid::FootballerSkeleton();
  Pose pose;
  // Starting from the bind pose gives a defined value to any bone that a clip leaves alone.
  pose.SetToBind(s);
  std::vector<BoneTransform> model(static_cast<size_t>(s.BoneCount()));
  std::vector<std::pair<float, float>> out;
  // Sampling stops at 39/40, so the end of the loop, which matches its start, is not counted
  // twice.
  for (int i = 0; i < 40; ++i) {
    clip.Sample(static_cast<float>(i) / 40.0f, pose);
    ComputeModelPose(s, pose, model.data(), nullptr);
    out.emplace_back(model[static_cast<size_t>(a)].position.z, model[static_cast<size_t>(b)].position.z);
  }
  return out;
}

// Returns the Pearson correlation: 1 when both tracks move together, -1 when they move oppositely.
// The pairs (0,1) and (1,0) have means of 0.5, so the sums are -0.5, 0.5 and 0.5 and the result is
// -1. Subtracting the means removes any constant offset between the bones. A track that never
// moves, or an empty list, gives 0/0, and the resulting NaN fails every comparison made with it.
float Correlation(const std::vector<std::pair<float, float>>& v) {
  float ma = 0, mb = 0;
  for (auto [a, b] : v) ma += a, mb += b;
  ma /= static_cast<float>(v.size());
  mb /= static_cast<float>(v.size());
  float sab = 0, saa = 0, sbb = 0;
  for (auto [a, b] : v) sab += (a - ma) * (b - mb), saa += (a - ma) * (a - ma), sbb += (b - mb) * (b - mb);
  return sab / std::sqrt(saa * sbb);
}

TEST(FootballerClipsTest, RunAndSprintSwingOppositeArmAndLeg) {
  for (const SkeletonClip* clip : {&Clips().run, &Clips().sprint}) {
    SCOPED_TRACE(clip->Name());
    // Only the timing is compared here, because correlation ignores how large each swing is.
    EXPECT_LT(Correlation(TrackZ(*clip, LeftLowerLeg, RightLowerLeg)), -0.8f) << "the knees alternate";
    EXPECT_GT(Correlation(TrackZ(*clip, LeftLowerLeg, RightHand)), 0.7f) << "the left knee leads with the right hand";
    EXPECT_LT(Correlation(TrackZ(*clip, LeftHand, RightHand)), -0.8f) << "the hands alternate";
  }
}

TEST(FootballerClipsTest, EveryClipKeepsTheFeetNearTheGroundAndTheHeadUp) {
  const ClipLibrary& c = Clips();
  const Skeleton& s = humanoid::FootballerSkeleton();
  Pose pose;
  pose.SetToBind(s);
  std::vector<BoneTransform> model(static_cast<size_t>(s.BoneCount()));
  for (const SkeletonClip* clip : {&c.idle, &c.run, &c.sprint, &c.kick, &c.pass, &c.throwIn, &c.celebrateJump, &c.celebrateKneeSlide,
                                   &c.celebrateSpin, &c.keeperIdle}) {
    SCOPED_TRACE(clip->Name());
    // The minimum is kept over the whole clip, so a jump may leave the ground as long as some
    // sampled frame comes below 0.2. The start value of 10 is above any height a foot reaches.
    float lowestFoot = 10.0f;
    for (int i = 0; i <= 30; ++i) {
      clip->Sample(static_cast<float>(i) / 30.0f, pose);
      ComputeModelPose(s, pose, model.data(), nullptr);
      lowestFoot = std::min({lowestFoot, model[LeftFoot].position.y, model[RightFoot].position.y,
                             model[LeftLowerLeg].position.y, model[RightLowerLeg].position.y});
      // Unlike the foot height, this must hold at each of the 31 samples, so one bent-over frame
      // is enough to fail.
      EXPECT_GT(model[Head].position.y, model[Hips].position.y + 0.4f) << "upright at " << i;
    }
    // Some foot (or knee, when kneeling) reaches the ground and none sinks far below it.
    EXPECT_GT(lowestFoot, -0.08f);
    EXPECT_LT(lowestFoot, 0.2f);
  }
}
}  // namespace
