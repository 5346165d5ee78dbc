// Ways a match used to stop progressing, each set up in the real match scene and driven
// headless with a fixed frame time: the match must always move on.
#include <ostream>
#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/FootBallScript.h"
#include "game/run/HeadlessMatch.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/TestSupport.h"

namespace {
constexpr float kDt = 0.02f;

// Counts the throws that leave a footballer's hands.
struct Throws : Object {
  int count = 0, lastTeam = 0;
  void OnStrike(int team, int kind) {
    if (kind != FootBallScript::kStrikeThrowIn) return;
    ++count;
    lastTeam = team;
  }
};

struct Freeze : EngineTest {
  void TearDown() override {
    EngineTest::TearDown();
    Scenes::ClearRegistry();
  }
  GameBasicInfo* hub = nullptr;
  ControlManager* cm = nullptr;
  FootBallScript* ball = nullptr;

  // The real match, with the hub adjusted before its first frame.
  void Start(int firstKickOff = match::kTeamA, bool withBot = true, unsigned long long seed = 7) {
    scenes::RegisterAll();
    Scenes::Register(scenes::kMatch, "match", [firstKickOff](Scene& s) {
      scenes::BuildMatch(s);
      Node::Find("GameBasicInfo")->GetComponent<GameBasicInfo>()->initWHoseTurn = firstKickOff;
    });
    MatchOptions o;
    o.seed = seed;
    o.trace = std::getenv("ELEVENS_TRACE") != nullptr;
    StartMatch(o, withBot);
    hub = GameBasicInfo::Instance();
    cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    ball = Node::Find("Ball")->GetComponent<FootBallScript>();
  }
  template <class F>
  bool Until(F done, double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() < end) {
      Application::Step(kDt);
      if (done()) return true;
    }
    return false;
  }
  // Two seconds on from the kick-off pass, and then the ball in open play (not out and
  // waiting for its placement), whatever the match did meanwhile.
  void SettleInOpenPlay() {
    Until([] { return false; }, 2.0);
    Until([&] { return !ball->active && !ball->placementPending; }, 30.0);
  }
  // The ball leaves the pitch over the +x side line, last touched by `lastTouch`.
  void SideLineExit(int lastTouch) {
    ball->GetNode()->SetParent(nullptr);
    ball->ReadyToPlay();
    ball->OnTouch = lastTouch;
    ball->GetNode()->SetPosition({layout::kSideLineX + 1.0f, 0.85f, 20.0f});
    // Still rolling back the way a pass sent it, it could be on the pitch again before the
    // line saw it leave.
    if (auto* body = ball->GetNode()->GetComponent<RigidBody>()) {
      body->SetVelocity(Vec3(0.0f));
      body->SetAngularVelocity(Vec3(0.0f));
    }
  }
  PlayerScript* InHands() const {
    PlayerScript* p = Holder();
    return p && p->myHand && ball->GetNode()->Parent() == p->myHand ? p : nullptr;
  }
  PlayerScript* Holder() const {
    Node* p = ball->GetNode()->Parent();
    return p ? p->Root()->GetComponent<PlayerScript>() : nullptr;
  }
};

// The computer's kick-off taker waited for a teammate in his receiver search before he
// passed: with nobody in sight (one straight ahead is not found either) he held the ball on
// the centre spot for good.
TEST_F(Freeze, ComputerKickOffIsPlayedWithNoReceiverInSight) {
  Start(match::kTeamB);
  ASSERT_TRUE(Until([&] { return Holder() != nullptr; }, 20.0)) << "nobody took the kick-off ball";
  PlayerScript* taker = Holder();
  ASSERT_EQ(taker->Team, match::kTeamB);
  // Every teammate stands behind the taker.
  bool passed = Until(
      [&] {
        Node* me = taker->GetNode();
        int k = 0;
        for (Node* mate : taker->TeamPlayer)
          if (mate && mate != me) mate->SetPosition(me->Position() - me->Forward() * (8.0f + 3.0f * k++));
        return hub->firstPass;
      },
      4.0);
  EXPECT_TRUE(passed) << "the kick-off was never passed";
}

// The computer's goalkeeper, after a catch (and at a goal kick), cleared only to a receiver
// his search found: with none in sight he kept the ball for good, everyone waiting.
TEST_F(Freeze, ComputerKeeperClearsWithNoReceiverInSight) {
  Start(match::kTeamA);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  SettleInOpenPlay();
  PlayerScript* keeper = hub->TeamBTrans[match::kGoalkeeperId]->GetComponent<PlayerScript>();
  Node* b = ball->GetNode();
  b->SetParent(nullptr);
  b->SetPosition(keeper->GetNode()->Position() + Vec3(0.0f, 0.85f, 0.0f));
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity(Vec3(0.0f));
  ASSERT_TRUE(Until([&] { return Holder() == keeper; }, 2.0)) << "the keeper did not catch it";
  bool cleared = Until(
      [&] {
        Node* me = keeper->GetNode();
        int k = 0;
        for (Node* mate : keeper->TeamPlayer)
          if (mate && mate != me) mate->SetPosition(me->Position() - me->Forward() * (8.0f + 3.0f * k++));
        return Holder() != keeper;
      },
      6.0);
  EXPECT_TRUE(cleared) << "the keeper kept the ball";
}

// Throw-ins the computer must take: after an exit nobody touched (the hub gave it to team 2
// while the footballers counted it for nobody, so no taker walked), and after an exit seen
// twice 0.3 s apart (a late step of the last throw made the ball live again outside: the
// second placement laid the ball dead under a taker who had already reached it).
TEST_F(Freeze, ComputerTakesTheThrowInAfterAnUntouchedOrDoubleExit) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "exit seen twice" : "untouched exit");
    Application::Shutdown();
    Start(match::kTeamA);
    ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
    SettleInOpenPlay();
    Node* b = ball->GetNode();
    b->SetParent(nullptr);
    b->SetPosition({layout::kSideLineX - 0.5f, 0.85f, -30.0f});
    ball->ReadyToPlay();
    b->GetComponent<RigidBody>()->SetVelocity({20.0f, 0.0f, 0.0f});
    ball->OnTouch = twice ? match::kTeamA : 0;
    ASSERT_TRUE(Until([&] { return ball->active; }, 1.0)) << "the ball never went out";
    if (twice) {
      Until([] { return false; }, 0.3);
      ball->ReadyToPlay();  // what the stale step did
      ball->active = false;
      ASSERT_TRUE(Until([&] { return ball->active; }, 0.2)) << "no second exit";
    }
    // The taker, once named and the ball placed, runs straight onto it.
    PlayerScript* taker = nullptr;
    ASSERT_TRUE(Until(
        [&] {
          for (Node* n : hub->TeamBTrans)
            if (auto* p = n->GetComponent<PlayerScript>(); p->Ithrowin) taker = p;
          return taker && glm::distance(ball->GetNode()->Position(), ball->throwInPos) < 0.01f;
        },
        3.0))
        << "no taker named";
    const Vec3 spot = ball->GetNode()->Position();
    taker->GetNode()->SetPosition({spot.x, 0.0f, spot.z});
    Throws throws;
    FootBallScript::onStrike.Add(&throws, &Throws::OnStrike);
    EXPECT_TRUE(Until([&] { return throws.count > 0; }, 20.0)) << "the throw-in was never taken";
    EXPECT_EQ(throws.lastTeam, match::kTeamB);
    FootBallScript::onStrike.Remove(&throws, &Throws::OnStrike);
  }
}

// A shot still charging when the ball went out was released by itself 1.5 s into the press,
// in the middle of the corner: its late steps made the ball live on the corner spot, dead
// and with nobody to take it, and play waited for good.
TEST_F(Freeze, PressChargingAtAnExitIsDropped) {
  Start(match::kTeamA);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  // An outfield footballer of team 2 with the ball in open play (not a keeper's catch or a restart).
  ASSERT_TRUE(Until([&] { return Holder() && Holder()->Team == match::kTeamB && Holder()->playeID != match::kGoalkeeperId && !ball->active; }, 120.0)) << "team 2 never had it";
  PlayerScript* shooter = Holder();
  shooter->Preparekick();
  // Over team 2's own goal line, wide of the goal: a corner for team 1.
  Node* b = ball->GetNode();
  const float own = hub->Team2Side != 0 ? -1.0f : 1.0f;
  b->SetParent(nullptr);
  b->SetPosition({30.0f, 0.85f, own * (layout::kGoalLineZ - 0.5f)});
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, own * 20.0f});
  ball->OnTouch = match::kTeamB;
  ASSERT_TRUE(Until([&] { return ball->active; }, 1.0)) << "the ball never went out";
  ASSERT_EQ(ball->corOrGoal, 1);
  EXPECT_FALSE(Until([&] { return !ball->active && !Holder(); }, 2.5)) << "play went on before the corner was taken";
  EXPECT_TRUE(Until([&] { return Holder() && Holder()->Team == match::kTeamA; }, 30.0)) << "nobody took the corner";
}

// A goalkeeper's catch schedules his state change for 2.55-3.35 s later. He lost the ball,
// it went out for his goal kick, and the stale change then cleared the flag that sends him
// to take it: he never moved.
TEST_F(Freeze, KeeperWhoLostHisCatchTakesTheGoalKick) {
  Start(match::kTeamA);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  SettleInOpenPlay();
  PlayerScript* keeper = hub->TeamBTrans[match::kGoalkeeperId]->GetComponent<PlayerScript>();
  const float own = hub->Team2Side != 0 ? -1.0f : 1.0f;
  Node* b = ball->GetNode();
  b->SetParent(nullptr);
  b->SetPosition(keeper->GetNode()->Position() + Vec3(0.0f, 0.85f, 0.0f));
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity(Vec3(0.0f));
  ASSERT_TRUE(Until([&] { return Holder() == keeper; }, 2.0)) << "the keeper did not catch it";
  ASSERT_TRUE(keeper->IsCallPending("CHangeStateDelay"));
  Until([] { return false; }, 1.9);  // held for a while: the change is due 0.65-1.45 s from now
  // Knocked from his hands over his own goal line, wide of the goal, by team 1: his goal kick,
  // with him 30 back from its spot, so his walk there outlasts the stale change.
  b->SetParent(nullptr);
  keeper->GetNode()->SetPosition({0.0f, 0.0f, own * 120.0f});
  b->SetPosition({25.0f, 0.85f, own * (layout::kGoalLineZ - 0.5f)});
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, own * 20.0f});
  ball->OnTouch = match::kTeamA;
  ASSERT_TRUE(Until([&] { return ball->active; }, 1.0)) << "the ball never went out";
  ASSERT_EQ(ball->corOrGoal, 2);
  EXPECT_TRUE(Until([&] { return Holder() == keeper; }, 30.0)) << "the keeper never took his goal kick";
}

// The user's goalkeeper may still have the control from his last catch when a shot of the
// other team goes wide of his goal. Under the player's control he would stand at the goal
// kick until walked to the ball, with no prompt to say so: the exit must hand him to his own
// legs, so that with nobody touching the keys he takes the goal kick and its prompt comes up.
TEST_F(Freeze, UsersKeeperInControlWalksToHisGoalKick) {
  Start(match::kTeamB, false);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  SettleInOpenPlay();
  PlayerScript* keeper = hub->TeamATrans[match::kGoalkeeperId]->GetComponent<PlayerScript>();
  cm->ChangeCurrPlayer(keeper);
  ASSERT_TRUE(keeper->inControl);
  const float own = hub->Team1Side != 0 ? -1.0f : 1.0f;
  Node* b = ball->GetNode();
  b->SetParent(nullptr);
  b->SetPosition({25.0f, 0.85f, own * (layout::kGoalLineZ - 0.5f)});
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, own * 20.0f});
  ball->OnTouch = match::kTeamB;
  ASSERT_TRUE(Until([&] { return ball->active; }, 1.0)) << "the ball never went out";
  ASSERT_EQ(ball->corOrGoal, 2);
  EXPECT_TRUE(Until([&] { return Holder() == keeper; }, 30.0)) << "the keeper never walked to his goal kick";
  EXPECT_TRUE(cm->passbutton_obj && cm->passbutton_obj->ActiveSelf()) << "no goal-kick prompt";
}

// The user's throw-in: the button went on showing after the throw, and a second press
// threw again later: from whoever had the ball by then, at his feet, and with the clock
// started again even across half time, where no kick-off ever came.
TEST_F(Freeze, UserThrowInIsThrownOnceAndItsButtonGoes) {
  Start(match::kTeamA, true);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  Application::Shutdown();  // the rest without the bot: its presses are made here
  Start(match::kTeamA, false);
  Until([] { return false; }, 8.5);  // the opening skip
  ASSERT_TRUE(Until([&] { return Holder() != nullptr; }, 10.0));
  cm->PassHold();
  Until([] { return false; }, 0.3);
  cm->Pass();
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 3.0));
  Until([] { return false; }, 0.1);  // the pass has left the foot
  Throws throws;
  FootBallScript::onStrike.Add(&throws, &Throws::OnStrike);
  for (const bool acrossHalfTime : {false, true}) {
    SCOPED_TRACE(acrossHalfTime ? "across half time" : "in the first half");
    SideLineExit(match::kTeamB);
    PlayerScript* thrower = nullptr;
    ASSERT_TRUE(Until([&] { return (thrower = InHands()) != nullptr; }, 30.0)) << "nobody took the throw-in";
    ASSERT_EQ(thrower->Team, match::kTeamA);
    ASSERT_TRUE(cm->throwInButton_Obj->ActiveInHierarchy());
    const int before = throws.count;
    // The throw restarts the clock; half time comes 0.45 s later, between the throw and
    // the ball made live.
    if (acrossHalfTime) cm->MatchTime = 2700.0f - 0.45f * 45.0f;
    cm->ThrowInHold();
    Until([] { return false; }, 0.4);
    cm->ThrowInRelease();
    ASSERT_TRUE(Until([&] { return ball->GetNode()->Parent() != thrower->myHand; }, 1.0));
    EXPECT_FALSE(cm->throwInButton_Obj->ActiveInHierarchy()) << "the button stays after the throw";
    // A player pressing again, as the button was there.
    cm->ThrowInHold();
    Until([] { return false; }, 0.4);
    cm->ThrowInRelease();
    SettleInOpenPlay();
    EXPECT_EQ(throws.count, before + 1) << "thrown twice";
    if (!acrossHalfTime) continue;
    ASSERT_TRUE(cm->halftime);
    EXPECT_FALSE(cm->updateTime) << "the clock runs on after half time";
    EXPECT_FLOAT_EQ(cm->MatchTime, 2700.0f);
    for (auto* team : {&hub->TeamATrans, &hub->TeamBTrans})
      for (Node* n : *team) EXPECT_FALSE(n->GetComponent<PlayerScript>()->Ithrowin) << n->name << " still a taker";
    Until([] { return false; }, 4.0);
    cm->CanReadyCHeck();  // continue on the half-time panel
    EXPECT_TRUE(Until([&] { return hub->firstPass; }, 30.0)) << "no second-half kick-off";
  }
  FootBallScript::onStrike.Remove(&throws, &Throws::OnStrike);
}

// A restart's taker stopped by the crowd 0.7 short of the spot: the ball rests 0.85 above
// his feet there, so in space he was more than 1 away and never took the restart.
struct ShortOfSpot {
  const char* name;
  Vec3 exit;     // where the ball leaves the pitch, last touched by team 2
  Vec3 exitVelocity;
  Vec3 shortBy;  // where the taker is held, from the restart spot
};
void PrintTo(const ShortOfSpot& c, std::ostream* os) { *os << c.name; }
class TakerShortOfTheSpot : public Freeze, public ::testing::WithParamInterface<ShortOfSpot> {};

TEST_P(TakerShortOfTheSpot, TakesTheRestart) {
  const ShortOfSpot& c = GetParam();
  Start(match::kTeamA, true);
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  SettleInOpenPlay();  // the kick-off pass's push is spent
  Node* b = ball->GetNode();
  b->SetParent(nullptr);
  b->SetPosition(c.exit);
  ball->ReadyToPlay();
  b->GetComponent<RigidBody>()->SetVelocity(c.exitVelocity);
  ball->OnTouch = match::kTeamB;
  ASSERT_TRUE(Until([&] { return ball->active; }, 1.0)) << "the ball never went out";
  PlayerScript* taker = nullptr;
  auto flagged = [&] {
    for (Node* n : hub->TeamATrans)
      if (auto* p = n->GetComponent<PlayerScript>(); p->Ithrowin) taker = p;
    return taker != nullptr;
  };
  ASSERT_TRUE(Until(flagged, 3.0)) << "no taker chosen";
  Until([] { return false; }, 0.5);  // the ball is on its spot
  const Vec3 spot = ball->GetNode()->Position();
  const bool taken = Until(
      [&] {
        taker->GetNode()->SetPosition({spot.x + c.shortBy.x, 0.0f, spot.z + c.shortBy.z});
        return Holder() == taker;
      },
      5.0);
  EXPECT_TRUE(taken) << taker->GetNode()->name << " never took the ball at " << spot.x << ", " << spot.z;
}

INSTANTIATE_TEST_SUITE_P(
    GoalKickAndThrowIn, TakerShortOfTheSpot,
    ::testing::Values(ShortOfSpot{"goal kick", {25.0f, 0.85f, layout::kGoalLineZ + 1.0f}, {}, {0.0f, 0.0f, 0.7f}},
                      ShortOfSpot{"throw-in", {layout::kSideLineX - 0.5f, 0.85f, 30.0f}, {20.0f, 0.0f, 0.0f},
                                  {-0.7f, 0.0f, 0.0f}}));
}  // namespace
