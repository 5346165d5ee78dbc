// A footballer's state machine, the receiver search, the pickup rules and the reset timings.
#include <array>
#include <string>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/Widgets.h"
#include "game/ball/DirectionSCript.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/players/PlayerChildScript.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerLookAt.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {
using PS = PlayerScript;

// Two teams of three with the footballer's object shape, a hub, a ball and the controls.
struct Squad : EngineTest {
  GameBasicInfo* hub = nullptr;
  FootBallScript* ball = nullptr;
  ControlManager* controls = nullptr;
  std::array<PS*, 3> a{}, b{};

  static PS* Footballer(Scene& s, const std::string& name, int team, int id, Vec3 at) {
    const scenes::FootballerNodes f = scenes::BuildFootballerNodes(s, name, at, 1);
    Node* root = f.root;
    f.model->AddComponent<PlayerLookAt>();
    f.pickup->AddComponent<PlayerChildScript>();
    Node* look = s.CreateNode("LookTarget", root);
    look->SetLocalPosition({0, 0, 30});
    auto* dir = root->AddComponent<DirectionSCript>();
    dir->looktarget = look;
    auto* p = root->AddComponent<PS>();
    p->Team = team;
    p->playeID = id;
    return p;
  }

  void SetUp() override {
    EngineTest::SetUp();
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      controls = s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      Node* ballNode = s.CreateNode("Ball");
      ballNode->tag = "ball";
      ballNode->SetPosition({0, 0.85f, 0});
      ball = ballNode->AddComponent<FootBallScript>();
      ballNode->AddComponent<SphereCollider>();
      hub->footBallScript = ball;
      for (int i = 0; i < 3; ++i) {
        a[i] = Footballer(s, "a" + std::to_string(i), 1, i, {static_cast<float>(i * 10), 0, 0});
        b[i] = Footballer(s, "b" + std::to_string(i), 2, i, {static_cast<float>(i * 10), 0, 20});
      }
      for (auto* p : a) p->footballscript = ball;
      for (auto* p : b) p->footballscript = ball;
    });
    Frames(1);
  }
};

TEST_F(Squad, PlayerStateEventTable) {
  struct Case {
    int tm, state;
    PS::PlayerState teamA, teamB;  // resulting playerstate of each team, starting from InitState
    bool laststateKept;
  };
  const Case cases[] = {
      {2, PS::GoalKickState, PS::GoalKickState, PS::GoalKickState, true},
      {1, PS::AttackState, PS::AttackState, PS::DefendState, false},
      {2, PS::DefendState, PS::InitState, PS::DefendState, false},
      {1, PS::ChaseBall, PS::ChaseBall, PS::InitState, false},
  };
  for (const Case& c : cases) {
    for (auto* p : a) p->playerstate = PS::InitState, p->laststate = PS::CornerState;
    for (auto* p : b) p->playerstate = PS::InitState, p->laststate = PS::CornerState;
    controls->currPlayer = a[0];  // keep the no-current-footballer rule out of this table
    hub->PlayerStateChange(c.tm, c.state);
    EXPECT_EQ(a[1]->playerstate, c.teamA) << c.tm << "," << c.state;
    EXPECT_EQ(b[1]->playerstate, c.teamB) << c.tm << "," << c.state;
    if (c.laststateKept) {
      EXPECT_EQ(a[1]->laststate, PS::CornerState);
    }
  }
}

TEST_F(Squad, StateEventWithoutCurrentFootballerHandsControlToTeamA) {
  controls->currPlayer = nullptr;
  hub->PlayerStateChange(2, PS::DefendState);
  EXPECT_NE(controls->currPlayer, nullptr);
  EXPECT_EQ(controls->currPlayer->Team, 1);
}

TEST_F(Squad, BallOutTakesBallAndControlAway) {
  controls->currPlayer = a[1];
  a[1]->inControl = true;
  a[1]->ballOwner = true;
  ball->corOrGoal = 1;
  ball->whoseTeamres = 2;
  FootBallScript::updateOnBallOut.Raise(1, 2);
  for (auto* p : a) EXPECT_FALSE(p->inControl);
  EXPECT_EQ(controls->currPlayer, nullptr);
  EXPECT_EQ(a[1]->playerstate, PS::CornerState);
  EXPECT_EQ(a[1]->laststate, PS::DefendState);
  EXPECT_TRUE(b[0]->IamREspGoalCOr);
  EXPECT_FALSE(a[0]->IamREspGoalCOr);
  FootBallScript::updateOnBallOut.Raise(2, 1);
  EXPECT_EQ(b[2]->playerstate, PS::ThrowinState);
  EXPECT_EQ(b[2]->whoseThrowIn, 1);
}

TEST_F(Squad, ReceiverSearchPicksNearestToStraightAheadWithinSeventyDegrees) {
  PS* me = a[0];
  me->GetNode()->SetPosition({0, 0, 0});
  me->GetNode()->SetRotation(Quat(1, 0, 0, 0));  // facing +z
  auto place = [](PS* p, float degrees, float dist) {
    const float r = degrees * math::kDegToRad;
    p->GetNode()->SetPosition({std::sin(r) * dist, 0, std::cos(r) * dist});
  };
  me->TeamPlayer = {a[1]->GetNode(), a[2]->GetNode(), b[0]->GetNode()};
  struct Case {
    float a1, a2, b0;  // bearings of the three candidates
    PS* expect;
  };
  const Case cases[] = {
      {0, 40, 60, a[2]},  // dead ahead is skipped; 40 beats 60
      {75, -80, 170, nullptr},                        // beyond 70 degrees or behind
      {-30, 30, 50, a[1]},                            // a tie keeps the earlier one
      {10, 69, 100, a[1]},
  };
  for (const Case& c : cases) {
    place(a[1], c.a1, 20);
    place(a[2], c.a2, 20);
    place(b[0], c.b0, 20);
    EXPECT_EQ(me->ReceiverSearch(30), c.expect) << c.a1 << " " << c.a2 << " " << c.b0;
  }
  place(a[1], 30, 40);
  place(a[2], 170, 5);
  place(b[0], 170, 5);
  EXPECT_EQ(me->ReceiverSearch(30), nullptr) << "out of range";
  EXPECT_TRUE(me->returnCanpass()) << "returnCanpass looks within 50";
}

TEST_F(Squad, PickupRulesInTheirOrder) {
  auto* ballCollider = ball->GetNode()->GetComponent<SphereCollider>();
  auto* pickupA = a[1]->GetNode()->GetComponentInChildren<PlayerChildScript>();
  auto* pickupB = b[1]->GetNode()->GetComponentInChildren<PlayerChildScript>();
  Node* holderA = a[1]->BallHolder();
  // Loose ball, last touched by the own team: taken.
  ball->whichteam = 1;
  pickupA->OnTriggerEnter(*ballCollider);
  EXPECT_EQ(ball->GetNode()->Parent(), holderA);
  EXPECT_TRUE(a[1]->ballOwner);
  // A teammate never takes it from the holder; an opponent does.
  pickupA = a[2]->GetNode()->GetComponentInChildren<PlayerChildScript>();
  pickupA->OnTriggerEnter(*ballCollider);
  EXPECT_EQ(ball->GetNode()->Parent(), holderA);
  pickupB->OnTriggerEnter(*ballCollider);
  EXPECT_EQ(ball->GetNode()->Parent(), b[1]->BallHolder());
  // Closed zone, or a goal kick for someone else: not taken.
  ball->GetNode()->SetParent(nullptr);
  b[1]->ballOwner = false;
  ball->whichteam = 2;
  pickupA->canTake = false;
  pickupA->OnTriggerEnter(*ballCollider);
  EXPECT_EQ(ball->GetNode()->Parent(), nullptr);
  pickupA->canTake = true;
  a[2]->playerstate = PS::GoalKickState;
  a[2]->Ithrowin = false;
  pickupA->OnTriggerEnter(*ballCollider);
  EXPECT_EQ(ball->GetNode()->Parent(), nullptr);
  // Something else entering the zone is ignored.
  auto* other = Node::Create("crate")->AddComponent<SphereCollider>();
  pickupA->canTake = true;
  a[2]->playerstate = PS::AttackState;
  pickupA->OnTriggerEnter(*other);
  EXPECT_FALSE(a[2]->ballOwner);
}

TEST_F(Squad, ResetClosesPickupsAndTheScorersCelebrateForTheirTime) {
  hub->WhoCeleb = 2;
  hub->MatchRestart();
  auto* zone = b[0]->GetNode()->GetComponentInChildren<PlayerChildScript>();
  EXPECT_FALSE(zone->canTake);
  EXPECT_TRUE(b[0]->celebration);
  EXPECT_FALSE(a[0]->celebration);
  EXPECT_TRUE(a[0]->firstREach) << "arrivals are not reported until the delay ends";
  static_assert(levers::kCelebration <= levers::kBackInPlayAfterReset);
  Seconds(levers::kCelebration - 0.1);
  EXPECT_TRUE(b[0]->celebration);
  Seconds(levers::kBackInPlayAfterReset - levers::kCelebration);
  EXPECT_FALSE(zone->canTake);
  Seconds(0.2);
  EXPECT_FALSE(b[0]->celebration);
  EXPECT_TRUE(zone->canTake);
}

TEST_F(Squad, PassWithAnEmptyHolderStrikesNothingButClearsItsFlags) {
  PS* p = a[1];
  p->prep_pass = true;
  p->playerstate = PS::GoalKickState;
  controls->currPlayer = p;
  p->GoforPass();
  EXPECT_FALSE(p->prep_pass);
  EXPECT_EQ(a[0]->playerstate, PS::AttackState) << "the goal-kick broadcast still happens";
  EXPECT_EQ(b[0]->playerstate, PS::DefendState);
  EXPECT_FALSE(hub->firstPass);
}

// A carrier of the computer's team sent back into the chase (a keeper's late goal-kick
// broadcast after the ball was taken from his hands) plays on: it held the ball for good
// with the clock stopped.
TEST_F(Squad, ACarrierLeftInTheChasePlaysOnAsTheAttack) {
  auto* ballCollider = ball->GetNode()->GetComponent<SphereCollider>();
  ball->whichteam = 1;
  b[1]->playerstate = PS::ChaseBall;
  b[1]->GetNode()->GetComponentInChildren<PlayerChildScript>()->OnTriggerEnter(*ballCollider);
  ASSERT_TRUE(b[1]->ballOwner);
  hub->PlayerStateChange(1, PS::AttackState);  // the keeper's late broadcast
  b[1]->playerstate = PS::ChaseBall;           // its defence state took it straight back to the chase
  b[1]->AIControlCode();
  EXPECT_EQ(b[1]->playerstate, PS::AttackState);
  EXPECT_EQ(b[0]->playerstate, PS::AttackState);
  EXPECT_EQ(a[0]->playerstate, PS::DefendState);
  EXPECT_EQ(ball->GetNode()->Parent(), b[1]->BallHolder()) << "the carrier keeps the ball";
  // Without the ball the chase goes on as before.
  b[2]->playerstate = PS::ChaseBall;
  b[2]->AIControlCode();
  EXPECT_EQ(b[2]->playerstate, PS::ChaseBall);
}

// The pass range grows while a pass is prepared, for the computer's footballers (no gauge
// drawn) as for the user's (a gauge on show): the computer's stayed at 30.
TEST_F(Squad, PreparedPassRangeGrowsForBothTeams) {
  Node* gauge = Node::Create("Gauge");
  a[0]->powerSlider = gauge->AddComponent<Slider>();
  gauge->SetActive(false);
  for (PS* p : {a[0], b[0]}) {
    Node* ballNode = ball->GetNode();
    ballNode->SetParent(p->BallHolder(), false);
    ballNode->SetLocalPosition(Vec3(0.0f));
    p->passdistance = 30.0f;
    p->PreparePass();
    ASSERT_TRUE(p->prep_pass) << p->GetNode()->name;
    Seconds(1.0);
    EXPECT_NEAR(p->passdistance, 60.0f, 1.5f) << p->GetNode()->name;
    p->LossBallhandling();  // the gauge goes down: no more growth
    const float now = p->passdistance;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(p->passdistance, now) << p->GetNode()->name;
    ballNode->SetParent(nullptr);
  }
}

TEST_F(Squad, ThrowInTakerOfTeamTwoWithEmptyHolderLogs) {
  b[1]->playerstate = PS::ThrowinState;
  b[1]->GotBall();
  EXPECT_TRUE(Log::Contains("THere is no ball"));
}
}  // namespace
