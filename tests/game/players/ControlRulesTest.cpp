// The rules of the two kinds of control, each as a table: the user's footballer (slow-downs
// after a strike, the stick's dead zone, turning on the spot at throw-ins and corners, the
// chase) and the computer's (when a chase starts and ends, who does not chase, when and
// from how far a carrier shoots).
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Difficulty.h"
#include "game/model/Match.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {
using PS = PlayerScript;
constexpr float kDt = 0.02f;

// Match footballers as the match builds them (two a side, far apart), each with a marker of
// its own, the hub with both goals, the controls and a free ball at the centre. Only the
// footballer a test drives is enabled, so no one else moves, chases or takes the ball.
struct ControlRules : EngineTest {
  GameBasicInfo* hub = nullptr;
  ControlManager* controls = nullptr;
  FootBallScript* ball = nullptr;
  std::array<PS*, 2> a{}, b{};
  std::array<Node*, 2> markA{}, markB{};

  void SetUp() override {
    EngineTest::SetUp();
    difficulty::SetForRun(difficulty::Normal);
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      hub->goalpostA = s.CreateNode("GoalA");
      hub->goalpostA->SetPosition({0, 0, 120});
      hub->goalpostB = s.CreateNode("GoalB");
      hub->goalpostB->SetPosition({0, 0, -120});
      controls = s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      Node* ballNode = s.CreateNode("Ball");
      ballNode->tag = "ball";
      ballNode->SetPosition({0, 0.85f, 0});
      ball = ballNode->AddComponent<FootBallScript>();
      ballNode->AddComponent<SphereCollider>();
      hub->footBallScript = ball;
      for (int i = 0; i < 2; ++i) {
        a[i] = scenes::BuildFootballer(s, 1, i, {-60.0f + 20.0f * i, 0, -100}, 0);
        b[i] = scenes::BuildFootballer(s, 2, i, {20.0f + 20.0f * i, 0, 100}, 1);
        markA[i] = s.CreateNode("markA" + std::to_string(i));
        markB[i] = s.CreateNode("markB" + std::to_string(i));
      }
    });
    Frames(1);
    for (int i = 0; i < 2; ++i) {
      a[i]->towhomFollow = markA[i];
      b[i]->towhomFollow = markB[i];
      a[i]->footballscript = b[i]->footballscript = ball;
    }
    DriveOnly(nullptr);
  }
  void TearDown() override {
    difficulty::SetForRun(-1);
    EngineTest::TearDown();
  }

  void DriveOnly(PS* p) {
    for (PS* q : {a[0], a[1], b[0], b[1]}) q->SetEnabled(q == p);
  }
  // The user's footballer, standing at `at` and facing +z, with the stick at `stick`.
  PS* User(Vec3 at, Vec2 stick) {
    PS* p = a[0];
    DriveOnly(p);
    p->GetNode()->SetPosition(at);
    p->GetNode()->SetRotation(Quat(1, 0, 0, 0));
    p->inControl = true;
    p->kickrelease = p->passrelease = p->sprinting = p->chase = false;
    controls->currPlayer = p;
    controls->horizontal = stick.x;
    controls->vertical = stick.y;
    return p;
  }
  static float Turned(const PS* p) {
    const Vec3 f = p->GetNode()->Forward();
    return std::abs(std::atan2(f.x, f.z)) * math::kRadToDeg;  // from +z
  }
  static float Ground(Vec3 from, Vec3 to) { return glm::length(Vec2(to.x - from.x, to.z - from.z)); }
  // The computer's carrier `p` with the ball at its feet, `toGoal` straight out from the goal
  // it attacks (+z for team 2) and its marker far aside, with a shot due and no pass.
  void Carrier(PS* p, float toGoal) {
    DriveOnly(p);
    p->GetNode()->SetPosition({0, 0, 120.0f - toGoal});
    p->towhomFollow->SetPosition({60, 0, 0});
    p->playerstate = PS::AttackState;
    Node* ballNode = ball->GetNode();
    ballNode->SetParent(p->BallHolder(), false);
    ballNode->SetLocalPosition(Vec3(0.0f));
    ball->hasOwner = true;
    p->ballOwner = true;
    p->finKick = true;
    p->allowPass = p->forPass = p->forcePass = p->finalKick = false;
  }
};

TEST_F(ControlRules, SlowDownAfterAStrikeFallsAtItsRateAndSnapsBelowItsFloor) {
  struct Case {
    const char* what;
    bool shot;         // else a pass
    bool sprint;       // held through the slow-down
    Vec2 stick;
    float start;       // MoveSpeed at the strike
    int snapFrame;     // the frame the slow-down ends in
    float during;      // speed lost per frame while it runs (-1: the stick is released, 0)
    float after;       // MoveSpeed in the snap frame
  };
  const Case cases[] = {
      // 15 a second: 10 - 0.3 k falls below 2 in frame 27.
      {"shot", true, false, {0, 1}, 10, 27, 0.3f, 10},
      // Sprint leaves the slow-down alone; once it ends the sprint speed is back.
      {"shot at sprint", true, true, {1, 0}, 16, 47, 0.3f, 16},
      // 20 a second: 10 - 0.4 k falls below 5 in frame 13.
      {"pass", false, false, {0, 1}, 10, 13, 0.4f, 10},
      {"pass at sprint", false, true, {-1, 0}, 16, 28, 0.4f, 16},
      // Standing still the speed is 0 each frame, so the next frame ends the slow-down.
      {"shot, stick released", true, false, {0, 0}, 10, 2, -1, 0},
      {"pass, stick released", false, true, {0.05f, 0}, 10, 2, -1, 0},
  };
  for (const Case& c : cases) {
    PS* p = User({0, 0, -60}, c.stick);
    p->sprinting = c.sprint;
    p->MoveSpeed = c.start;
    (c.shot ? p->kickrelease : p->passrelease) = true;
    for (int k = 1; k < c.snapFrame; ++k) {
      Frames(1);
      ASSERT_TRUE(c.shot ? p->kickrelease : p->passrelease) << c.what << ", frame " << k;
      EXPECT_NEAR(p->MoveSpeed, c.during < 0 ? 0.0f : c.start - c.during * static_cast<float>(k), 1e-3f)
          << c.what << ", frame " << k;
    }
    Frames(1);
    EXPECT_FALSE(p->kickrelease || p->passrelease) << c.what;
    EXPECT_FLOAT_EQ(p->MoveSpeed, c.after) << c.what;
  }
}

TEST_F(ControlRules, StickDeadZoneAndTheRestartsThatOnlyTurn) {
  struct Case {
    const char* what;
    PS::PlayerState state;
    Vec2 stick;
    bool current;  // the footballer is the controls' current one
    bool moves, turns;
  };
  const Case cases[] = {
      {"inside the dead zone", PS::AttackState, {0.09f, -0.09f}, true, false, false},
      {"0.1 across", PS::AttackState, {0.1f, 0}, true, true, true},
      {"0.1 back", PS::DefendState, {-0.02f, -0.1f}, true, true, true},
      {"not the current footballer", PS::AttackState, {1, 0}, false, false, false},
      {"throw-in turns on the spot", PS::ThrowinState, {1, 0}, true, false, true},
      {"corner turns on the spot", PS::CornerState, {-0.5f, -0.5f}, true, false, true},
      {"throw-in, dead zone", PS::ThrowinState, {0.05f, 0.05f}, true, false, false},
      {"goal kick walks", PS::GoalKickState, {1, 0}, true, true, true},
  };
  for (const Case& c : cases) {
    const Vec3 start{0, 0, -60};
    PS* p = User(start, c.stick);
    if (!c.current) controls->currPlayer = a[1];
    p->playerstate = c.state;
    p->MoveSpeed = 7;
    ball->active = true;  // a restart in progress keeps the goal-kick line out of this table
    Frames(10);
    const float moved = Ground(start, p->GetNode()->Position());
    if (c.moves) {
      // Ten frames at the running speed, less what the turn takes off the straight line.
      EXPECT_GT(moved, 0.5f * p->FinalMoveSpeed * 10 * kDt) << c.what;
      EXPECT_FLOAT_EQ(p->MoveSpeed, p->FinalMoveSpeed) << c.what;
    } else {
      EXPECT_LT(moved, 1e-3f) << c.what;
    }
    if (c.turns) {
      EXPECT_GT(Turned(p), 3.0f) << c.what;
    } else {
      EXPECT_LT(Turned(p), 0.01f) << c.what;
    }
    const bool still = !c.moves && (c.stick == Vec2(0.0f) || !c.turns);
    if (still) {
      EXPECT_EQ(p->MoveSpeed, 0.0f) << c.what;
    }
  }
}

TEST_F(ControlRules, UserChaseRunsAtTwentyAndFacesTheBallWhenStanding) {
  struct Case {
    const char* what;
    bool sprint, agentOn;
    float speed;  // the agent's speed after a frame
  };
  const Case cases[] = {
      {"chase", false, true, 20},
      {"chase with sprint held", true, true, 20},
      {"no agent to run on: nothing this frame", false, false, 3},
  };
  for (const Case& c : cases) {
    PS* p = User({40, 0, 0}, {0, 0});  // the ball is off to its -x side
    p->playerstate = PS::AttackState;
    p->sprinting = c.sprint;
    p->chase = true;
    p->navAgent->speed = 3;
    p->navAgent->SetEnabled(c.agentOn);
    Frames(10);
    EXPECT_FLOAT_EQ(p->navAgent->speed, c.speed) << c.what;
    // Off the navigation mesh the agent stands, and then the footballer turns to the ball.
    if (c.agentOn) {
      EXPECT_GT(Turned(p), 3.0f) << c.what;
    } else {
      EXPECT_LT(Turned(p), 0.01f) << c.what;
    }
    p->navAgent->SetEnabled(true);
  }
}

TEST_F(ControlRules, ComputerChaseStartsUnderTwentyFiveAndEndsWhenTheMarkerIsOverThirtyFive) {
  struct Case {
    const char* what;
    PS::PlayerState state;
    float toBall;       // the footballer's distance from the ball
    float markerToBall;
    bool owned;         // the ball is carried
    bool receiver;      // chosen as a pass's receiver
    PS::PlayerState expect;
  };
  const Case cases[] = {
      {"defender under 25", PS::DefendState, 24.5f, 10, false, false, PS::ChaseBall},
      {"defender over 25", PS::DefendState, 25.5f, 10, false, false, PS::DefendState},
      {"defender, carried ball", PS::DefendState, 20, 10, true, false, PS::ChaseBall},
      {"defender, chosen receiver", PS::DefendState, 20, 10, false, true, PS::ChaseBall},
      {"attacker under 25", PS::AttackState, 24.5f, 10, false, false, PS::ChaseBall},
      {"attacker over 25", PS::AttackState, 25.5f, 10, false, false, PS::AttackState},
      {"attacker, carried ball", PS::AttackState, 20, 10, true, false, PS::AttackState},
      {"attacker, chosen receiver", PS::AttackState, 5, 10, false, true, PS::AttackState},
      // The chase is measured by the marker, not the chaser.
      {"chaser far, marker under 35", PS::ChaseBall, 60, 34.5f, false, false, PS::ChaseBall},
      {"chaser near, marker over 35: back to defence", PS::ChaseBall, 5, 35.5f, false, false, PS::DefendState},
  };
  for (const Case& c : cases) {
    PS* p = b[0];
    DriveOnly(p);
    p->GetNode()->SetPosition({c.toBall, 0, 0});
    p->towhomFollow->SetPosition({0, 0, c.markerToBall});
    p->playerstate = c.state;
    p->laststate = c.state == PS::ChaseBall ? PS::DefendState : PS::InitState;
    p->passreciever = c.receiver;
    ball->hasOwner = c.owned;
    p->navAgent->speed = 3;
    Frames(1);
    EXPECT_EQ(p->playerstate, c.expect) << c.what;
    if (c.expect == PS::ChaseBall && c.state != PS::ChaseBall) {
      EXPECT_EQ(p->laststate, c.state) << c.what;
    }
    // A chaser sprints, and one that just gave up keeps that speed in defence.
    if (c.state == PS::ChaseBall) {
      EXPECT_FLOAT_EQ(p->navAgent->speed, p->runningDifficulty) << c.what;
    }
  }
}

// From the first frame within range: 1 s to the decision, then 0.3 to 1.0 s to the release
// (at Normal the delays are not scaled); the ball leaves 0.3 s after the release.
TEST_F(ControlRules, ComputerCarrierShootsBetweenOnePointThreeAndTwoSecondsAfterComingInRange) {
  const unsigned seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
  float earliest = 10, latest = 0;
  for (unsigned seed : seeds) {
    Random::Seed(seed);
    PS* p = b[0];
    Carrier(p, 40);
    p->kickrelease = false;
    int frame = 0;
    while (!p->kickrelease && frame < 150) Frames(1), ++frame;
    const float released = static_cast<float>(frame - 1) * kDt;  // the first frame runs the decision
    EXPECT_GE(released, 1.3f - 1e-3f) << "seed " << seed;
    EXPECT_LE(released, 2.0f + 2 * kDt) << "seed " << seed;  // each step waits for the next frame
    earliest = std::min(earliest, released);
    latest = std::max(latest, released);
    ASSERT_NE(ball->GetNode()->Parent(), nullptr) << "seed " << seed << ": the ball left with the release";
    Seconds(0.3 + kDt);
    EXPECT_EQ(ball->GetNode()->Parent(), nullptr) << "seed " << seed << ": the ball is struck 0.3 s later";
    ball->GetNode()->SetParent(nullptr);
    p->CancelCalls();
  }
  EXPECT_GT(latest - earliest, 0.2f) << "the release delay is drawn at random";
}

// The computer shoots once within 60 of the goal at Normal, and within 60 x the level's
// range scale at the others.
TEST_F(ControlRules, ComputerShootingRangeIsSixtyTimesTheLevelsScale) {
  struct Case {
    int level;
    float beyond;  // how far beyond the range the carrier stands (negative: inside)
    bool shoots;
  };
  const Case cases[] = {
      {difficulty::Normal, -1.5f, true}, {difficulty::Normal, 1.5f, false}, {difficulty::Normal, 12.0f, false},
      {difficulty::Easy, -1.5f, true},   {difficulty::Easy, 1.5f, false},   {difficulty::Hard, -1.5f, true},
      {difficulty::Hard, 1.5f, false},
  };
  const float built = b[0]->shootRangeScale;  // as the match builds the computer's side at Normal
  for (const Case& c : cases) {
    PS* p = b[0];
    // Another level's range is Normal's scaled by the levels' ratio.
    const float ratio = difficulty::ScalesOf(c.level).shootRange / difficulty::ScalesOf(difficulty::Normal).shootRange;
    p->shootRangeScale = built * ratio;
    const float range = 60.0f * ratio;
    Carrier(p, range + c.beyond);
    p->kickrelease = false;
    Seconds(2.5);  // the latest release, and the strike 0.3 s after it
    EXPECT_EQ(!p->finKick, c.shoots) << difficulty::Name(c.level) << ", " << c.beyond << " beyond";
    EXPECT_EQ(p->kickrelease, c.shoots) << difficulty::Name(c.level) << ", " << c.beyond << " beyond";
    ball->GetNode()->SetParent(nullptr);
    p->CancelCalls();
  }
}
}  // namespace

namespace {
// A carrier nobody comes near from in front keeps running: once he has had the ball for a
// while, the nearest opponent between him and the goal he attacks closes him down as well
// as the nearest one.
TEST_F(ControlRules, ACarrierIsMetFromTheFrontOnceHeHasHadTheBallAWhile) {
  PS* carrier = a[0];
  Carrier(carrier, 0.0f);  // places the ball at his feet; he is moved below
  carrier->Team = match::kTeamA;
  carrier->SetEnabled(false);
  carrier->GetNode()->SetPosition({0, 0, 0});  // team 1 attacks the goal at -120
  b[0]->GetNode()->SetPosition({4, 0, 6});     // nearest, behind him
  b[1]->GetNode()->SetPosition({10, 0, -40});  // farther, between him and the goal
  for (PS* p : b) p->playerstate = PS::DefendState;
  hub->TeamATrans[0] = carrier->GetNode();
  hub->TeamBTrans[0] = b[0]->GetNode();
  hub->TeamBTrans[1] = b[1]->GetNode();
  hub->firstPass = true;
  ball->hasOwner = true;
  ball->whichteam = match::kTeamA;
  ball->active = false;
  Frames(1);
  EXPECT_EQ(hub->Presser(match::kTeamB), b[0]);
  EXPECT_EQ(hub->Cover(match::kTeamB), nullptr) << "from the first moment";
  Seconds(levers::kCoverAfter - 0.5f);
  EXPECT_EQ(hub->Cover(match::kTeamB), nullptr) << "before the carrier has had it a while";
  Seconds(1.0f);
  EXPECT_EQ(hub->Presser(match::kTeamB), b[0]);
  EXPECT_EQ(hub->Cover(match::kTeamB), b[1]);
  // One behind the carrier is no cover.
  b[1]->GetNode()->SetPosition({10, 0, 40});
  Frames(1);
  EXPECT_EQ(hub->Cover(match::kTeamB), nullptr);
  // A new carrier starts the count again.
  ball->GetNode()->SetParent(b[0]->BallHolder(), false);
  b[1]->GetNode()->SetPosition({10, 0, -40});
  Frames(1);
  EXPECT_EQ(hub->Cover(match::kTeamB), nullptr);
}

// A computer carrier with nobody ahead to pass to, far from goal, used to run on with the
// ball for as long as nobody took it: he clears it toward the goal he attacks.
TEST_F(ControlRules, ComputerCarrierWithNobodyToPassToClearsUpfield) {
  PS* p = b[0];
  Carrier(p, 150.0f);
  p->finKick = false;  // no shot due: too far out anyway
  p->kickrelease = false;
  // Facing his own goal, as one running back to his marker.
  p->GetNode()->SetRotation(math::LookRotation(Vec3(0, 0, -1)));
  int frame = 0;
  while (!p->kickrelease && frame < 600) Frames(1), ++frame;
  const float released = static_cast<float>(frame) * kDt;
  EXPECT_GE(released, levers::kCarrierClearsAfter - kDt);
  EXPECT_LE(released, levers::kCarrierClearsAfter + 1.0f + 3 * kDt);  // the kick's own delay
  Seconds(0.3 + 2 * kDt);
  ASSERT_EQ(ball->GetNode()->Parent(), nullptr) << "not struck";
  Frames(3);
  EXPECT_GT(ball->GetNode()->Position().z, p->GetNode()->Position().z) << "not toward the goal he attacks";
}

// The range of a pass's receiver search grows while that pass is held, from 30: grown by an
// earlier shot's gauge it reached a keeper from the halfway line.
TEST_F(ControlRules, PassSearchGrowsOnlyWhileThatPassIsHeld) {
  PS* p = b[0];
  Carrier(p, 150.0f);
  p->finKick = false;
  p->Preparekick();
  Seconds(1.2);  // a shot held, then let go of without a strike (at 1.5 s the ball strikes)
  p->prep_kick = false;
  ASSERT_EQ(ball->GetNode()->Parent(), p->BallHolder());
  EXPECT_GT(p->passdistance, 60.0f) << "the gauge grows the search";
  p->PreparePass();
  EXPECT_FLOAT_EQ(p->passdistance, 30.0f);
  p->CancelCalls();
}
}  // namespace
