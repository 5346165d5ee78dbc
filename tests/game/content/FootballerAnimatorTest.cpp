// The footballer's character: locomotion, strikes, celebrations and the keeper's stance.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "game/content/FootballerClips.h"
#include "tests/game/content/FootballerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
using animtest::AngleBetween;
using animtest::MakeFootballer;
using namespace humanoid;

// Steps footballers built by MakeFootballer through fixed 0.02 s frames and compares their poses
// with thresholds or with a second, undisturbed footballer. Parameters or Play choose the motion,
// frames let it advance, and the pose is then read in local space for joint angles or in model
// space for heights and reach. Tests that build several footballers in turn destroy each one and
// take a zero-length step before making the next.
class FootballerAnimatorTest : public EngineTest {};

// Forward reach of the left knee over a couple of strides, in the model's space.
float KneeSwing(float movementSpeed) {
  Animator* a = MakeFootballer("model");
  a->SetFloat("MovementSpeed", movementSpeed);
  // The limits start far outside any knee position, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 70; ++i) {
    Application::Step(0.02f);
    const float z = a->ModelPose()[LeftLowerLeg].position.z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  Node::Destroy(a->GetNode());
  // A step of zero time lets the removal be processed without advancing any animation.
  Application::Step(0.0f);
  return hi - lo;
}

TEST_F(FootballerAnimatorTest, MovementSpeedBlendsIdleRunAndSprint) {
  const float idle = KneeSwing(0.0f), jog = KneeSwing(4.0f), run = KneeSwing(10.0f), sprint = KneeSwing(16.0f);
  EXPECT_LT(idle, 0.03f) << "standing: the legs hardly move";
  EXPECT_GT(run, 0.35f) << "running: the legs swing";
  EXPECT_GT(jog, idle + 0.1f);
  EXPECT_LT(jog, run);
  EXPECT_GT(sprint, run + 0.05f);
  // 40 is far above the 16 used for the sprint, so this checks that the blend holds at its top end
  // instead of extrapolating.
  EXPECT_NEAR(KneeSwing(40.0f), sprint, 0.02f) << "beyond the sprint speed nothing more changes";
}

TEST_F(FootballerAnimatorTest, StrikesPlayByNameAndReturnToLocomotion) {
  const ClipLibrary& c = Clips();
  const struct {
    const char* state;
    const SkeletonClip* clip;
  } cases[] = {{"kick", &c.kick}, {"SoccerPass", &c.pass}, {"throwin", &c.throwIn}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.state);
    Animator* a = MakeFootballer("model");
    // The reference never receives Play, so it supplies the standing pose for both the mid-strike
    // and the final comparison.
    Animator* still = MakeFootballer("reference");
    Application::RunFrames(10, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);

    a->Play(tc.state);
    // No frame has run since Play, so the state must change within the call itself.
    EXPECT_TRUE(a->IsPlaying(tc.state));
    EXPECT_FALSE(a->IsPlaying(FootballerController::kLocomotion));
    const float d = tc.clip->Duration();
    // Adding 0.5 rounds to the nearest frame. A clip of 0.95 s gives 23.75 + 0.5, cut to 24 frames
    // or 0.48 s, which is a normalized time of about 0.505.
    Application::RunFrames(static_cast<int>(d * 0.5f / 0.02f + 0.5f), 0.02f);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.03f);
    // Halfway through, the strike has moved some limb well away from standing.
    float largest = 0.0f;
    for (int b = 0; b < BoneCount; ++b)
      largest = std::max(largest, AngleBetween(a->LocalPose().rotations[b], still->LocalPose().rotations[b]));
    // Only the most changed bone counts, so one check serves kicks and throws alike.
    EXPECT_GT(largest, 30.0f);

    // For a 1 s clip, 25 frames have run and 22 more make 0.94 s, still inside the strike. The
    // next 5 frames reach 1.04 s, just past its end.
    Application::RunFrames(static_cast<int>(d * 0.5f / 0.02f) - 3, 0.02f);
    EXPECT_TRUE(a->IsPlaying(tc.state)) << "not over before its duration";
    Application::RunFrames(5, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);
    // The current state is already locomotion while the blend may still be running, so 0.3 s more
    // passes before the pose is compared.
    Application::RunFrames(15, 0.02f);
    EXPECT_FALSE(a->IsInTransition());
    // Standing again (the idle's breathing may be at another point of its cycle).
    for (int b = 0; b < BoneCount; ++b)
      EXPECT_LT(AngleBetween(a->LocalPose().rotations[b], still->LocalPose().rotations[b]), 4.0f) << "bone " << b;
    Node::Destroy(a->GetNode());
    Node::Destroy(still->GetNode());
    Application::Step(0.0f);
  }
}

TEST_F(FootballerAnimatorTest, CelebrationPlaysTheClipThatWhichCelebChoosesUntilItEnds) {
  // Values outside 0 to 2 go to the nearest end: 7 selects celebration 2 and -3 selects
  // celebration 0.
  const struct {
    float which;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-3, 0}};
  std::vector<std::vector<Quat>> poses;
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.which);
    Animator* a = MakeFootballer("model");
    Application::RunFrames(5, 0.02f);
    // The choice is set before the flag, so it is in place when the celebration starts.
    a->SetFloat("whichCeleb", tc.which);
    a->SetBool("Celebration", true);
    Application::RunFrames(1, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kCelebrations[tc.expected]);
    Application::RunFrames(150, 0.02f);  // three seconds: it loops on
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kCelebrations[tc.expected]);
    // Poses are stored in row order, so indices 0 to 2 hold the three distinct celebrations
    // compared at the end. The two out-of-range rows follow and are not compared.
    poses.push_back(a->LocalPose().rotations);
    a->SetBool("Celebration", false);
    Application::RunFrames(1, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);
    Node::Destroy(a->GetNode());
    Application::Step(0.0f);
  }
  // The three celebrations look different from each other.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      float largest = 0.0f;
      for (int b = 0; b < BoneCount; ++b) largest = std::max(largest, AngleBetween(poses[i][b], poses[j][b]));
      EXPECT_GT(largest, 30.0f) << i << " vs " << j;
    }
}

TEST_F(FootballerAnimatorTest, GoalkeeperStandsCrouched) {
  FootballerController::Settings keeper;
  keeper.goalkeeper = true;
  Animator* gk = MakeFootballer("keeper", keeper);
  Animator* outfield = MakeFootballer("outfield");
  Application::RunFrames(10, 0.02f);
  EXPECT_LT(gk->ModelPose()[Hips].position.y, outfield->ModelPose()[Hips].position.y - 0.15f);
  gk->SetFloat("MovementSpeed", 10.0f);
  Application::RunFrames(10, 0.02f);
  // The same 0.85 hip height separates upright from crouched in the copy test below.
  EXPECT_GT(gk->ModelPose()[Hips].position.y, 0.85f) << "a running keeper is upright";
}

TEST_F(FootballerAnimatorTest, ACopiedFootballerAnimatesOnItsOwn) {
  FootballerController::Settings keeper;
  keeper.goalkeeper = true;
  Animator* original = MakeFootballer("template", keeper);
  original->SetFloat("MovementSpeed", 10.0f);
  original->SetLookAtLimits({30.0f, 20.0f, 0.1f, 0.1f, 0.25f});
  Node* copyNode = Node::Clone(original->GetNode());
  Animator* copy = copyNode->GetComponent<Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetFloat("MovementSpeed"), 10.0f) << "parameter values come along";
  EXPECT_EQ(copy->GetLookAtLimits().maxYaw, 30.0f);
  // The copy must be registered exactly once, so both a missing and a duplicate entry fail here.
  EXPECT_EQ(std::count(AnimationSystem::Get().Animators().begin(), AnimationSystem::Get().Animators().end(), copy), 1);

  copy->Play("kick");
  Application::RunFrames(10, 0.02f);
  EXPECT_TRUE(copy->IsPlaying("kick"));
  EXPECT_EQ(original->CurrentStateName(), FootballerController::kLocomotion) << "the original is not driven by the copy";
  copy->SetFloat("MovementSpeed", 0.0f);
  // These 1.2 s let the kick finish and the stance settle. The original still has speed 10, so a
  // low hip position also shows that the copy reads its own parameter.
  Application::RunFrames(60, 0.02f);
  EXPECT_LT(copy->ModelPose()[Hips].position.y, 0.85f) << "the copy keeps the keeper's stance";
}

}  // namespace
