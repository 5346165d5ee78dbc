// The animator: parameters, blends along a parameter, one-shots and their exit, cross-fades,
// and the animation system's list of live animators, on the tests' own rig.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
using namespace animtest;

class AnimatorTest : public EngineTest {};

// Largest turn of the spine away from its bind rotation over one second of frames.
float SpineSwing(float speed) {
  // Fifty frames of 0.02 s cover one whole loop of sway, so both peaks, at 0.25 s and 0.75 s, are
  // passed. No frame lands exactly on a peak: the nearest are at 0.24 s and 0.26 s, where
  // straight-line interpolation gives 28.8 of the 30 degrees. The caller's tolerance of 1.5 allows
  // for that.
  Animator* a = MakeRig("rig");
  a->SetFloat("speed", speed);
  float largest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Application::Step(0.02f);
    largest = std::max(largest, AngleBetween(a->LocalPose().rotations[Spine], RigSkeleton().Bind(Spine).rotation));
  }
  Node::Destroy(a->GetNode());
  // Destruction waits for the end of a frame; a step of zero length carries it out, so the next
  // call starts without this rig.
  Application::Step(0.0f);
  return largest;
}

TEST_F(AnimatorTest, ABlendFollowsItsParameterBetweenTheThresholds) {
  // The thresholds are 0 and 1, so speed 0.5 weighs still and sway equally and halves the 30
  // degrees to 15. Speeds 3 and -1 lie outside and must hold the nearest end instead of
  // extrapolating.
  const struct {
    float speed, swing;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 15.0f}, {1.0f, 30.0f}, {3.0f, 30.0f}, {-1.0f, 0.0f}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.speed);
    EXPECT_NEAR(SpineSwing(tc.speed), tc.swing, 1.5f);
  }
}

TEST_F(AnimatorTest, AOneShotPlaysItsLengthThenFadesToItsExitState) {
  Animator* a = MakeRig("rig");
  Application::RunFrames(5, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Move");
  // No fade, so the arm's angle below comes from the clip alone and not from a mix with Move.
  a->Play("wave", 0.0f);
  Application::RunFrames(12, 0.02f);
  EXPECT_TRUE(a->IsPlaying("wave"));
  // 12 frames of 0.02 s make 0.24 s, which is 0.48 of the clip's 0.5 s. The arm has been at 120
  // degrees since the key at 0.1 s.
  EXPECT_NEAR(a->NormalizedTime(), 0.48f, 0.03f);
  EXPECT_NEAR(AngleBetween(a->LocalPose().rotations[Arm], RigSkeleton().Bind(Arm).rotation), 120.0f, 1.0f);
  // 26 frames in all, or 0.52 s, just past the clip's end. The 15 frames after that give the fade
  // back to Move 0.3 s to finish.
  Application::RunFrames(14, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Move") << "over after its 0.5 s";
  Application::RunFrames(15, 0.02f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_LT(AngleBetween(a->LocalPose().rotations[Arm], RigSkeleton().Bind(Arm).rotation), 0.01f) << "back at rest";
}

TEST_F(AnimatorTest, ACopyAnimatesOnItsOwn) {
  Animator* original = MakeRig("template");
  original->SetFloat("speed", 1.0f);
  original->SetLookAtLimits({30.0f, 20.0f, 0.1f, 0.1f, 0.25f});
  Animator* copy = Node::Clone(original->GetNode())->GetComponent<Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetFloat("speed"), 1.0f) << "parameter values come along";
  EXPECT_EQ(copy->GetLookAtLimits().maxYaw, 30.0f);
  // The copy must have registered itself with the system, and just once; a second entry would show
  // here as 2.
  EXPECT_EQ(std::count(AnimationSystem::Get().Animators().begin(), AnimationSystem::Get().Animators().end(), copy), 1);
  copy->Play("wave");
  Application::RunFrames(10, 0.02f);
  EXPECT_TRUE(copy->IsPlaying("wave"));
  EXPECT_EQ(original->CurrentStateName(), "Move") << "the original is not driven by the copy";
}

TEST_F(AnimatorTest, ParametersReadZeroUntilSetAndKeepTheirType) {
  Animator* a = MakeRig("model");
  EXPECT_EQ(a->GetFloat("nothing"), 0.0f);
  EXPECT_EQ(a->GetInteger("nothing"), 0);
  EXPECT_FALSE(a->GetBool("nothing"));
  EXPECT_EQ(a->ParameterId("nothing"), -1) << "reading does not create";

  a->SetInteger("steps", 3);
  EXPECT_GE(a->ParameterId("steps"), 0);
  EXPECT_EQ(a->GetInteger("steps"), 3);
  // Writing a float does not change the parameter's type. Truncation goes towards zero, so 7.9
  // becomes 7 and -2.5 becomes -2, where rounding down would give -3.
  a->SetFloat("steps", 7.9f);
  EXPECT_EQ(a->GetFloat("steps"), 7.0f) << "an integer parameter truncates";
  a->SetFloat("steps", -2.5f);
  EXPECT_EQ(a->GetInteger("steps"), -2);

  a->SetFloat("speed", 0.75f);
  EXPECT_EQ(a->GetFloat("speed"), 0.75f);
  EXPECT_EQ(a->GetInteger("speed"), 0);
  a->SetBool("flag", true);
  EXPECT_TRUE(a->GetBool("flag"));
  a->SetInteger("flag", 0);
  EXPECT_FALSE(a->GetBool("flag"));

  const int id = a->ParameterId("speed");
  a->SetFloat(id, 4.0f);
  EXPECT_EQ(a->GetFloat("speed"), 4.0f);
  // No such id exists. The write and the read each log a line, hence the count of 2 below.
  a->SetFloat(99, 1.0f);
  EXPECT_EQ(a->GetFloat(99), 0.0f);
  EXPECT_EQ(Log::Count("Animator 'model' has no parameter id 99"), 2);
}

TEST_F(AnimatorTest, CrossFadeShowsAPoseBetweenTheTwoStates) {
  Animator* faded = MakeRig("faded");
  // The second rig is the reference: it cuts straight to wave and runs the same frames, so it
  // shows the pose the faded rig is heading for at each moment.
  Animator* cut = MakeRig("cut");
  Application::RunFrames(20, 0.02f);
  const std::vector<Quat> before = faded->LocalPose().rotations;
  faded->Play("wave", 0.2f);
  cut->Play("wave", 0.0f);
  EXPECT_TRUE(faded->IsInTransition());
  EXPECT_FALSE(cut->IsInTransition());
  Application::RunFrames(5, 0.02f);  // halfway through the fade

  // After 0.1 s wave holds the arm at 120 degrees, so halfway through the 0.2 s fade about 60 is
  // expected. The two partial angles add up to the whole only if the arm is on the shortest path
  // between the poses.
  const float whole = AngleBetween(before[Arm], cut->LocalPose().rotations[Arm]);
  const float fromStart = AngleBetween(before[Arm], faded->LocalPose().rotations[Arm]);
  const float toEnd = AngleBetween(faded->LocalPose().rotations[Arm], cut->LocalPose().rotations[Arm]);
  // Guards the division below, and makes sure there is a real turn to measure.
  ASSERT_GT(whole, 10.0f);
  EXPECT_NEAR(fromStart + toEnd, whole, 0.5f) << "on the way from one pose to the other";
  EXPECT_NEAR(fromStart / whole, 0.5f, 0.1f);

  // 11 frames make 0.22 s, past the 0.2 s fade, so nothing of the old state may remain.
  Application::RunFrames(6, 0.02f);
  EXPECT_FALSE(faded->IsInTransition());
  for (int b = 0; b < RigBoneCount; ++b)
    EXPECT_LT(AngleBetween(faded->LocalPose().rotations[b], cut->LocalPose().rotations[b]), 0.01f) << "bone " << b;
}

TEST_F(AnimatorTest, AFadeInterruptedByAnotherStartsFromWhatIsShown) {
  Animator* a = MakeRig("model");
  a->SetFloat("speed", 1.0f);
  Application::RunFrames(20, 0.02f);
  a->Play("wave", 0.2f);
  // Only 0.06 s into the 0.2 s fade, so the pose shown belongs to neither state. Starting the next
  // fade from pure wave or pure Move would make the arm jump.
  Application::RunFrames(3, 0.02f);
  const std::vector<Quat> shown = a->LocalPose().rotations;
  a->Play("Move", 0.2f);
  // One millisecond is 0.5% of the new fade, so a correct start can barely have moved from the
  // pose saved above.
  Application::Step(0.001f);
  for (int b = 0; b < RigBoneCount; ++b)
    EXPECT_LT(AngleBetween(a->LocalPose().rotations[b], shown[b]), 2.0f) << "no jump at bone " << b;
}

TEST_F(AnimatorTest, UnknownStateLogsOneLineAndChangesNothing) {
  Animator* a = MakeRig("model");
  // Moves the time off zero, so that a wrongly restarted state would show in the last check.
  Application::RunFrames(5, 0.02f);
  const float t = a->NormalizedTime();
  a->Play("dance");
  EXPECT_EQ(Log::Count("Animator 'model' has no state named 'dance'"), 1);
  EXPECT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(a->CurrentStateName(), "Move");
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->NormalizedTime(), t);
}

TEST_F(AnimatorTest, TheSystemDropsAnimatorsOfDestroyedOrInactiveNodes) {
  AnimationSystem& system = AnimationSystem::Get();
  // Counts are compared with this baseline, so animators that are already registered do not
  // matter.
  const int before = system.AnimatorCount();
  Animator* a = MakeRig("a");
  Animator* b = MakeRig("b");
  EXPECT_EQ(system.AnimatorCount(), before + 2);

  b->GetNode()->SetActive(false);
  EXPECT_EQ(system.AnimatorCount(), before + 1);
  // At speed 0 the rig rests in its bind pose, and a frozen animator would look the same as a
  // running one. With speed 1 the spine sways, which gives the comparisons with frozen their
  // meaning.
  b->SetFloat("speed", 1.0f);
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

TEST_F(AnimatorTest, BadStateSetupIsRefused) {
  Node* n = Node::Create("n");
  Animator* a = n->AddComponent<Animator>();
  EXPECT_THROW(a->AddState(AnimatorState{}), std::invalid_argument) << "no clip";
  AnimatorState blend;
  blend.name = "blend";
  blend.clips = {&Clips().still, &Clips().sway};
  blend.thresholds = {0.0f};
  EXPECT_THROW(a->AddState(blend), std::invalid_argument) << "a threshold per clip";
  AnimatorState one;
  one.name = "one";
  one.clips = {&Clips().still};
  a->AddState(one);
  EXPECT_THROW(a->AddState(one), std::invalid_argument) << "names are unique";
  // Copied from a state that was accepted and given a new name, so the negative speed is the one
  // thing left to refuse.
  AnimatorState backwards = one;
  backwards.name = "backwards";
  backwards.speed = -1.0f;
  EXPECT_THROW(a->AddState(backwards), std::invalid_argument);
  EXPECT_THROW(a->State(5), std::out_of_range);
  // Adding a state does not enter it: without StartIn or Play there is no current state. The
  // refused states have not spoilt the animator either, as Play then shows.
  EXPECT_EQ(a->CurrentStateName(), "");
  a->Play("one");
  EXPECT_TRUE(a->IsPlaying("one"));
}
}  // namespace
