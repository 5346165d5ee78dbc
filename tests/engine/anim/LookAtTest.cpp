// The head look-at: set during the look-at pass, applied after the clip, within limits.
#include <cmath>

#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
using namespace animtest;

// Sets the look-at of its animator in every look-at pass, as a head-turning component would.
class Looker : public Component {
 public:
  Animator* anim = nullptr;
  bool active = true;
  float weight = 1.0f;
  Vec3 target{0.0f};
  void OnLookAtPass() override {
    if (!active) return;
    anim->SetLookAtWeight(weight);
    anim->SetLookAtPosition(target);
  }
};

float Wrap(float d) {
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

class LookAtTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The model stands somewhere in the world facing 40 degrees right of +z, so the test
    // also checks that the look-at works in the model's own frame.
    looking = MakeRig("looking");
    plain = MakeRig("plain");
    for (Animator* a : {looking, plain}) {
      a->GetNode()->SetPosition({12, 0, -30});
      a->GetNode()->SetEulerAngles({0, kFacing, 0});
    }
    looker = looking->GetNode()->AddComponent<Looker>();
    looker->anim = looking;
    Application::RunFrames(3, 0.02f);
  }
  // A point 6 units from the head, at yaw and pitch relative to the body.
  Vec3 Around(float yaw, float pitch) const {
    const Vec3 dir = math::FromEuler({pitch, kFacing + yaw, 0}) * math::kForward;
    return looking->BoneWorldPosition(Head) + dir * 6.0f;
  }
  float HeadYaw(Animator* a) const { return Wrap(math::YawOf(a->BoneWorldForward(Head)) - kFacing); }
  float HeadPitch(Animator* a) const {
    const Vec3 f = a->BoneWorldForward(Head);
    return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * math::kRadToDeg;
  }
  static constexpr float kFacing = 40.0f;
  Animator* looking = nullptr;
  Animator* plain = nullptr;
  Looker* looker = nullptr;
};

TEST_F(LookAtTest, HeadTurnsTowardTheTargetWithinItsLimits) {
  const struct {
    float targetYaw, weight, expectedYaw;
  } cases[] = {
      {30, 1, 30},    {-45, 1, -45},   // within reach: straight at it
      {90, 1, 70},    {-100, 1, -70},  // to the side: as far as the neck goes
      {170, 1, 70},   {-170, 1, -70},  // behind: never turns round
      {30, 0.5f, 15},                  // half weight: half way from the clip's aim
  };
  const float clipYaw = HeadYaw(plain);
  ASSERT_NEAR(clipYaw, 0.0f, 3.0f);
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << "target " << tc.targetYaw << " weight " << tc.weight);
    looker->target = Around(tc.targetYaw, 0);
    looker->weight = tc.weight;
    Application::Step(0.02f);
    EXPECT_NEAR(HeadYaw(looking), tc.expectedYaw + clipYaw * (1 - tc.weight), 2.5f);
    // Part of the turn goes down the neck and spine.
    const float chestYaw = Wrap(math::YawOf(looking->BoneWorldForward(Chest)) - math::YawOf(plain->BoneWorldForward(Chest)));
    EXPECT_GT(chestYaw * tc.expectedYaw, 0.0f);
    EXPECT_LT(std::abs(chestYaw), std::abs(tc.expectedYaw) * 0.5f);
  }
}

TEST_F(LookAtTest, PitchIsLimitedToo) {
  looker->target = Around(0, -80);  // nearly overhead
  Application::Step(0.02f);
  EXPECT_NEAR(HeadPitch(looking), -40.0f, 2.5f);
  looker->target = Around(0, 20);  // down at the ground
  Application::Step(0.02f);
  EXPECT_NEAR(HeadPitch(looking), 20.0f, 2.5f);
}

TEST_F(LookAtTest, NoWeightLeavesTheClipPoseAndTheWeightLapsesEachFrame) {
  looker->target = Around(60, 0);
  looker->weight = 0.0f;
  Application::Step(0.02f);
  for (int b = 0; b < RigBoneCount; ++b)
    EXPECT_LT(AngleBetween(looking->LocalPose().rotations[b], plain->LocalPose().rotations[b]), 1e-3f) << "bone " << b;

  looker->weight = 1.0f;
  Application::Step(0.02f);
  EXPECT_GT(HeadYaw(looking), 50.0f);
  looker->active = false;  // the game stops setting it
  Application::Step(0.02f);
  EXPECT_NEAR(HeadYaw(looking), HeadYaw(plain), 1e-3f);
  EXPECT_EQ(looking->LookAtWeight(), 0.0f);
}

TEST_F(LookAtTest, MatricesFollowTheTurnedHeadAndTheArmFollowsTheChest) {
  looker->target = Around(60, 0);
  Application::Step(0.02f);
  const auto& m = looking->ModelMatrices();
  const auto& p = looking->ModelPose();
  for (int b : {Head, Arm}) {
    const Vec3 fromMatrix = Vec3(m[static_cast<size_t>(b)][3]);
    EXPECT_NEAR(glm::length(fromMatrix - p[static_cast<size_t>(b)].position), 0.0f, 1e-5f);
  }
  const Vec3 headZ = Vec3(m[Head] * Vec4(0, 0, 1, 0));
  EXPECT_NEAR(glm::length(headZ - p[Head].rotation * math::kForward), 0.0f, 1e-5f);
  EXPECT_GT(glm::length(p[Arm].position - plain->ModelPose()[Arm].position), 0.005f);
  // Out-of-range bones are answered, and logged.
  EXPECT_EQ(looking->BoneWorldPosition(99), looking->GetNode()->Position());
  EXPECT_TRUE(Log::Contains("Animator 'looking' has no bone 99"));
}
}  // namespace
