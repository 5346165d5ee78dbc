// The character animator: parameters, locomotion, strikes, cross-fades, celebrations, and
// the animation system's list of live animators.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/HumanoidClips.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
using animtest::AngleBetween;
using animtest::MakeFootballer;
using namespace humanoid;

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, ParametersReadZeroUntilSetAndKeepTheirType) {
  Animator* a = MakeFootballer("model");
  EXPECT_EQ(a->GetFloat("nothing"), 0.0f);
  EXPECT_EQ(a->GetInteger("nothing"), 0);
  EXPECT_FALSE(a->GetBool("nothing"));
  EXPECT_EQ(a->ParameterId("nothing"), -1) << "reading does not create";

  a->SetInteger("speed", 3);
  EXPECT_GE(a->ParameterId("speed"), 0);
  EXPECT_EQ(a->GetInteger("speed"), 3);
  a->SetFloat("speed", 7.9f);
  EXPECT_EQ(a->GetFloat("speed"), 7.0f) << "an integer parameter truncates";
  a->SetFloat("speed", -2.5f);
  EXPECT_EQ(a->GetInteger("speed"), -2);

  a->SetFloat("MovementSpeed", 9.5f);
  EXPECT_EQ(a->GetFloat("MovementSpeed"), 9.5f);
  EXPECT_EQ(a->GetInteger("MovementSpeed"), 9);
  a->SetBool("Celebration", true);
  EXPECT_TRUE(a->GetBool("Celebration"));
  a->SetInteger("Celebration", 0);
  EXPECT_FALSE(a->GetBool("Celebration"));

  const int id = a->ParameterId("MovementSpeed");
  a->SetFloat(id, 4.0f);
  EXPECT_EQ(a->GetFloat("MovementSpeed"), 4.0f);
  a->SetFloat(99, 1.0f);
  EXPECT_EQ(a->GetFloat(99), 0.0f);
  EXPECT_EQ(Log::Count("Animator 'model' has no parameter id 99"), 2);
}

// Forward reach of the left knee over a couple of strides, in the model's space.
float KneeSwing(float movementSpeed) {
  Animator* a = MakeFootballer("model");
  a->SetFloat("MovementSpeed", movementSpeed);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 70; ++i) {
    Application::Step(0.02f);
    const float z = a->ModelPose()[LeftLowerLeg].position.z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  Node::Destroy(a->GetNode());
  Application::Step(0.0f);
  return hi - lo;
}

TEST_F(AnimatorTest, MovementSpeedBlendsIdleRunAndSprint) {
  const float idle = KneeSwing(0.0f), jog = KneeSwing(4.0f), run = KneeSwing(10.0f), sprint = KneeSwing(16.0f);
  EXPECT_LT(idle, 0.03f) << "standing: the legs hardly move";
  EXPECT_GT(run, 0.35f) << "running: the legs swing";
  EXPECT_GT(jog, idle + 0.1f);
  EXPECT_LT(jog, run);
  EXPECT_GT(sprint, run + 0.05f);
  EXPECT_NEAR(KneeSwing(40.0f), sprint, 0.02f) << "beyond the sprint speed nothing more changes";
}

TEST_F(AnimatorTest, StrikesPlayByNameAndReturnToLocomotion) {
  const ClipLibrary& c = Clips();
  const struct {
    const char* state;
    const SkeletonClip* clip;
  } cases[] = {{"kick", &c.kick}, {"SoccerPass", &c.pass}, {"throwin", &c.throwIn}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.state);
    Animator* a = MakeFootballer("model");
    Animator* still = MakeFootballer("reference");
    Application::RunFrames(10, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);

    a->Play(tc.state);
    EXPECT_TRUE(a->IsPlaying(tc.state));
    EXPECT_FALSE(a->IsPlaying(FootballerController::kLocomotion));
    const float d = tc.clip->Duration();
    Application::RunFrames(static_cast<int>(d * 0.5f / 0.02f + 0.5f), 0.02f);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.03f);
    // Halfway through, the strike has moved some limb well away from standing.
    float largest = 0.0f;
    for (int b = 0; b < BoneCount; ++b)
      largest = std::max(largest, AngleBetween(a->LocalPose().rotations[b], still->LocalPose().rotations[b]));
    EXPECT_GT(largest, 30.0f);

    Application::RunFrames(static_cast<int>(d * 0.5f / 0.02f) - 3, 0.02f);
    EXPECT_TRUE(a->IsPlaying(tc.state)) << "not over before its duration";
    Application::RunFrames(5, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);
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

TEST_F(AnimatorTest, CrossFadeShowsAPoseBetweenTheTwoStates) {
  Animator* faded = MakeFootballer("faded");
  Animator* cut = MakeFootballer("cut");
  Application::RunFrames(20, 0.02f);
  const std::vector<Quat> before = faded->LocalPose().rotations;
  faded->Play("kick", 0.2f);
  cut->Play("kick", 0.0f);
  EXPECT_TRUE(faded->IsInTransition());
  EXPECT_FALSE(cut->IsInTransition());
  Application::RunFrames(5, 0.02f);  // halfway through the fade

  const float whole = AngleBetween(before[RightUpperLeg], cut->LocalPose().rotations[RightUpperLeg]);
  const float fromStart = AngleBetween(before[RightUpperLeg], faded->LocalPose().rotations[RightUpperLeg]);
  const float toEnd = AngleBetween(faded->LocalPose().rotations[RightUpperLeg], cut->LocalPose().rotations[RightUpperLeg]);
  ASSERT_GT(whole, 10.0f);
  EXPECT_NEAR(fromStart + toEnd, whole, 0.5f) << "on the way from one pose to the other";
  EXPECT_NEAR(fromStart / whole, 0.5f, 0.1f);

  Application::RunFrames(6, 0.02f);
  EXPECT_FALSE(faded->IsInTransition());
  for (int b = 0; b < BoneCount; ++b)
    EXPECT_LT(AngleBetween(faded->LocalPose().rotations[b], cut->LocalPose().rotations[b]), 0.01f) << "bone " << b;
}

TEST_F(AnimatorTest, AFadeInterruptedByAnotherStartsFromWhatIsShown) {
  Animator* a = MakeFootballer("model");
  a->SetFloat("MovementSpeed", 10.0f);
  Application::RunFrames(20, 0.02f);
  a->Play("kick", 0.2f);
  Application::RunFrames(3, 0.02f);
  const std::vector<Quat> shown = a->LocalPose().rotations;
  a->Play("SoccerPass", 0.2f);
  Application::Step(0.001f);
  for (int b = 0; b < BoneCount; ++b)
    EXPECT_LT(AngleBetween(a->LocalPose().rotations[b], shown[b]), 2.0f) << "no jump at bone " << b;
}

TEST_F(AnimatorTest, UnknownStateLogsOneLineAndChangesNothing) {
  Animator* a = MakeFootballer("model");
  Application::RunFrames(5, 0.02f);
  const float t = a->NormalizedTime();
  a->Play("dance");
  EXPECT_EQ(Log::Count("Animator 'model' has no state named 'dance'"), 1);
  EXPECT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(a->CurrentStateName(), FootballerController::kLocomotion);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->NormalizedTime(), t);
}

TEST_F(AnimatorTest, CelebrationPlaysTheClipThatWhichCelebChoosesUntilItEnds) {
  const struct {
    float which;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-3, 0}};
  std::vector<std::vector<Quat>> poses;
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.which);
    Animator* a = MakeFootballer("model");
    Application::RunFrames(5, 0.02f);
    a->SetFloat("whichCeleb", tc.which);
    a->SetBool("Celebration", true);
    Application::RunFrames(1, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kCelebrations[tc.expected]);
    Application::RunFrames(150, 0.02f);  // three seconds: it loops on
    EXPECT_EQ(a->CurrentStateName(), FootballerController::kCelebrations[tc.expected]);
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

TEST_F(AnimatorTest, GoalkeeperStandsCrouched) {
  FootballerController::Settings keeper;
  keeper.goalkeeper = true;
  Animator* gk = MakeFootballer("keeper", keeper);
  Animator* outfield = MakeFootballer("outfield");
  Application::RunFrames(10, 0.02f);
  EXPECT_LT(gk->ModelPose()[Hips].position.y, outfield->ModelPose()[Hips].position.y - 0.15f);
  gk->SetFloat("MovementSpeed", 10.0f);
  Application::RunFrames(10, 0.02f);
  EXPECT_GT(gk->ModelPose()[Hips].position.y, 0.85f) << "a running keeper is upright";
}

TEST_F(AnimatorTest, TheSystemDropsAnimatorsOfDestroyedOrInactiveNodes) {
  AnimationSystem& system = AnimationSystem::Get();
  const int before = system.AnimatorCount();
  Animator* a = MakeFootballer("a");
  Animator* b = MakeFootballer("b");
  EXPECT_EQ(system.AnimatorCount(), before + 2);

  b->GetNode()->SetActive(false);
  EXPECT_EQ(system.AnimatorCount(), before + 1);
  b->SetFloat("MovementSpeed", 10.0f);
  const std::vector<Quat> frozen = b->LocalPose().rotations;
  Application::RunFrames(5, 0.02f);
  EXPECT_EQ(b->LocalPose().rotations, frozen) << "an inactive animator does not move";
  b->GetNode()->SetActive(true);
  EXPECT_EQ(system.AnimatorCount(), before + 2);

  Node::Destroy(a->GetNode());
  EXPECT_EQ(system.AnimatorCount(), before + 2) << "destruction waits for the frame's end";
  Application::Step(0.02f);
  EXPECT_EQ(system.AnimatorCount(), before + 1);
  EXPECT_EQ(std::count(system.Animators().begin(), system.Animators().end(), b), 1);
  Application::RunFrames(3, 0.02f);  // the survivor goes on
  EXPECT_NE(b->LocalPose().rotations, frozen);
}

TEST_F(AnimatorTest, ACopiedFootballerAnimatesOnItsOwn) {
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
  EXPECT_EQ(std::count(AnimationSystem::Get().Animators().begin(), AnimationSystem::Get().Animators().end(), copy), 1);

  copy->Play("kick");
  Application::RunFrames(10, 0.02f);
  EXPECT_TRUE(copy->IsPlaying("kick"));
  EXPECT_EQ(original->CurrentStateName(), FootballerController::kLocomotion) << "the original is not driven by the copy";
  copy->SetFloat("MovementSpeed", 0.0f);
  Application::RunFrames(60, 0.02f);
  EXPECT_LT(copy->ModelPose()[Hips].position.y, 0.85f) << "the copy keeps the keeper's stance";
}

TEST_F(AnimatorTest, BadStateSetupIsRefused) {
  Node* n = Node::Create("n");
  Animator* a = n->AddComponent<Animator>();
  EXPECT_THROW(a->AddState(AnimatorState{}), std::invalid_argument) << "no clip";
  AnimatorState blend;
  blend.name = "blend";
  blend.clips = {&Clips().idle, &Clips().run};
  blend.thresholds = {0.0f};
  EXPECT_THROW(a->AddState(blend), std::invalid_argument) << "a threshold per clip";
  AnimatorState one;
  one.name = "one";
  one.clips = {&Clips().idle};
  a->AddState(one);
  EXPECT_THROW(a->AddState(one), std::invalid_argument) << "names are unique";
  AnimatorState backwards = one;
  backwards.name = "backwards";
  backwards.speed = -1.0f;
  EXPECT_THROW(a->AddState(backwards), std::invalid_argument);
  EXPECT_THROW(a->State(5), std::out_of_range);
  EXPECT_EQ(a->CurrentStateName(), "");
  a->Play("one");
  EXPECT_TRUE(a->IsPlaying("one"));
}
}  // namespace
