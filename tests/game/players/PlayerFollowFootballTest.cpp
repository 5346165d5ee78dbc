// Formation markers: the target maths, corner narrowing, clamps, pinning and the reset.
#include "game/ball/FootBallScript.h"
#include "game/match/GameBasicInfo.h"
#include "game/players/PlayerFollowFootball.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks how a formation marker picks its target and moves 30 % of the way to it per frame. The
// fixture sets up a ball at the centre, goals at z = 120 and z = -120 and two empty team groups,
// and each test adds its own markers. A marker measures its starting offsets on its first frame,
// so the tests run at least one frame with the ball at x = 0 before they move the ball or push a
// marker. They then step frames or call the target maths directly.
struct Markers : EngineTest {
  Node* ball = nullptr;
  FootBallScript* ballScript = nullptr;
  Node* goalA = nullptr;
  Node* goalB = nullptr;
  Node* group0 = nullptr;
  Node* group1 = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    Scenes::BuildNow([&](Scene& s) {
      ball = s.CreateNode("Ball");
      ball->SetPosition({0, 0.85f, 0});
      ballScript = ball->AddComponent<FootBallScript>();
      ballScript->SetEnabled(false);  // only its corOrGoal is read: no exits or placements here
      goalA = s.CreateNode("goalpostA");
      goalA->SetPosition({0, 0, 120});
      goalB = s.CreateNode("goalpostB");
      goalB->SetPosition({0, 0, -120});
      group0 = s.CreateNode("Team_Side_0");
      group1 = s.CreateNode("Team_Side_1");
    });
  }
  PlayerFollowFootball* Marker(bool side0, Vec3 at) {
    Node* m = Node::Create("marker", side0 ? group0 : group1);
    m->SetPosition(at);
    auto* f = m->AddComponent<PlayerFollowFootball>();
    // Must be set before the next frame, which measures the offset from this goal: goal at 120 and
    // marker at 80 give 40.
    f->goalpost = side0 ? goalA : goalB;
    return f;
  }
  // Enough steps at 30 % each for the marker to sit on its target.
  static void Settle() { Frames(80); }
};

TEST_F(Markers, FirstFrameMeasuresOffsetsAndBallAtCentreKeepsTheShape) {
  auto* m0 = Marker(true, {-30, 0, 80});
  auto* m1 = Marker(false, {25, 0, -60});
  Settle();
  EXPECT_FLOAT_EQ(m0->offset, 40.0f);
  EXPECT_FLOAT_EQ(m0->offsetX, -30.0f);
  EXPECT_NEAR(m0->GetNode()->Position().x, -30.0f, 1e-3f);
  EXPECT_NEAR(m0->GetNode()->Position().z, 80.0f, 1e-3f) << "goal at 120: dynamicOffset 0 keeps the start z";
  EXPECT_NEAR(m1->GetNode()->Position().x, 25.0f, 1e-3f);
  EXPECT_NEAR(m1->GetNode()->Position().z, -60.0f, 1e-3f);
}

struct ShiftCase {
  float across;   // marker's distance from the ball's line at the moment of the step
  float ballX;
  float expectShift;
};

TEST_F(Markers, LateralShiftFollowsTheBallByTheTruncatedCut) {
  // The expected shifts match ballX divided by 180 / across cut to a whole number. 180 / 40 = 4.5
  // becomes 4, and 20 / 4 = 5; 180 / 70 becomes 2, and 30 / 2 = 15.
  for (const ShiftCase c : {ShiftCase{100, 20, 20}, ShiftCase{40, 20, 5}, ShiftCase{70, 30, 15},
                            ShiftCase{200, 10, 10} /* beyond 180: full shift, not a division by zero */}) {
    auto* m = Marker(true, {0, 0, 60});
    Frames(1);  // first frame measures offsetX with the ball at x = 0
    ball->SetPosition({c.ballX, 0.85f, 0});
    // The maths is called straight after this, because a frame in between would move the marker
    // and change the distance.
    m->GetNode()->SetPosition({c.ballX + c.across, 0, 60});
    EXPECT_NEAR(m->ReturnfootballrefinedPos(), -c.expectShift, 1e-4f) << "across " << c.across;
    EXPECT_GE(m->sideOffsetCut, 0);
    Node::Destroy(m->GetNode());
    // Back to x = 0 so that the next case's marker also measures offsetX as 0.
    ball->SetPosition({0, 0.85f, 0});
    Frames(1);
  }
}

TEST_F(Markers, OnTheBallsLineTheCutIsHugeAndTheMarkerKeepsItsOffset) {
  auto* m = Marker(true, {0, 0, 60});
  Frames(1);
  ball->SetPosition({0, 0.85f, 0});
  EXPECT_NEAR(m->ReturnfootballrefinedPos(), 0.0f, 1e-6f);
  EXPECT_GT(m->sideOffsetCut, 1000000);
}

TEST_F(Markers, PendingCornerNarrowsToThirtyPercentAndKeepsTheLastCut) {
  auto* m = Marker(true, {-40, 0, 60});
  Frames(2);
  const int cut = m->sideOffsetCut;
  ballScript->corOrGoal = 1;
  ball->SetPosition({50, 0.85f, 110});
  Settle();
  // 30 % of the starting -40; the ball's x of 50 plays no part.
  EXPECT_NEAR(m->GetNode()->Position().x, -12.0f, 1e-3f);
  EXPECT_EQ(m->sideOffsetCut, cut);
}

TEST_F(Markers, TargetsAreClampedInsideTheLines) {
  auto* side0 = Marker(true, {60, 0, 100});
  auto* side1 = Marker(false, {-60, 0, -100});
  Frames(1);
  side0->dynamicOffset = 500;   // pushed far up the pitch
  side1->dynamicOffset = 500;
  ball->SetPosition({-200, 0.85f, 0});  // drags both far across
  Settle();
  // Each side is pushed away from its own goal and stops one unit short of the other one.
  EXPECT_NEAR(side0->GetNode()->Position().z, -119.0f, 1e-3f);
  EXPECT_NEAR(side1->GetNode()->Position().z, 119.0f, 1e-3f);
  EXPECT_GE(side0->GetNode()->Position().x, -72.0f - 1e-3f);
  EXPECT_NEAR(side1->GetNode()->Position().x, -72.0f, 1e-3f);
}

TEST_F(Markers, PinnedMarkerGoesToItsPointAndTheResetRestoresFormation) {
  auto* m = Marker(true, {10, 0, 70});
  Frames(1);
  m->ChangeMyPosition({30, 0, 0});
  Frames(1);
  EXPECT_NEAR(m->GetNode()->Position().x, 10 + 0.3f * 20, 1e-3f) << "30 % of the way per step";
  Settle();
  EXPECT_NEAR(glm::distance(m->GetNode()->Position(), Vec3(30, 0, 0)), 0.0f, 1e-3f);
  m->dynamicOffset = 15;
  // No frame runs before the checks, so the reset has to move the marker at once and not in 30 %
  // steps.
  GameBasicInfo::UpdateOnMatchReset.Raise();
  EXPECT_FALSE(m->IsPinned());
  EXPECT_FLOAT_EQ(m->dynamicOffset, 0.0f);
  EXPECT_NEAR(glm::distance(m->GetNode()->Position(), Vec3(10, 0, 70)), 0.0f, 1e-4f);
  const int listeners = GameBasicInfo::UpdateOnMatchReset.Count();
  Node::Destroy(m->GetNode());
  Frames(1);
  EXPECT_EQ(GameBasicInfo::UpdateOnMatchReset.Count(), listeners - 1) << "unsubscribed at destruction";
}
}  // namespace
