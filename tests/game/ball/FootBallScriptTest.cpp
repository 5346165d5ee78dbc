// The ball: its physical states, charged strikes on a real body, the automatic release,
// exits and restart spots, goals, the net, the match reset and the fall-out reset.
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/DirectionSCript.h"
#include "game/ball/EffectManager.h"
#include "game/ball/FootBallScript.h"
#include "game/model/PlayLevers.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

// Every ball-out event as (tm, status); subscribed for the life of a test.
struct BallOutRecorder : Object {
  // Grows by one pair for each event raised. Tests that rebuild the scene clear it first, because
  // the recorder lives in the fixture and keeps its subscription across rebuilds.
  std::vector<std::pair<int, int>> seen;
  // The event is static and outlives the test, so the destructor has to take this object off
  // again. Otherwise a later test's exit would call into a destroyed recorder.
  BallOutRecorder() { FootBallScript::updateOnBallOut.Add(this, &BallOutRecorder::On); }
  ~BallOutRecorder() { FootBallScript::updateOnBallOut.Remove(this, &BallOutRecorder::On); }
  // The subscription is bound to this object's address. A copy would look like a recorder but
  // receive nothing, so copying is ruled out.
  BallOutRecorder(const BallOutRecorder&) = delete;
  BallOutRecorder& operator=(const BallOutRecorder&) = delete;
  void On(int tm, int status) { seen.emplace_back(tm, status); }
};

// Notes every strike as (team, kind), with the same subscribe and unsubscribe pairing as the
// recorder above. An ignored release must leave it unchanged.
struct StrikeRecorder : Object {
  std::vector<std::pair<int, int>> seen;
  StrikeRecorder() { FootBallScript::onStrike.Add(this, &StrikeRecorder::On); }
  ~StrikeRecorder() { FootBallScript::onStrike.Remove(this, &StrikeRecorder::On); }
  StrikeRecorder(const StrikeRecorder&) = delete;
  StrikeRecorder& operator=(const StrikeRecorder&) = delete;
  void On(int team, int kind) { seen.emplace_back(team, kind); }
};

// The fixture leaves soundmanager unset, so every clip the ball asks for shows in the log.
std::vector<int> Clips() {
  // Has to match the ball's log text exactly up to the number. If that message is reworded,
  // Clips() returns an empty list and the tests that expect no clip pass without checking
  // anything.
  const std::string prefix = "Ball has no SoundManager: clip ";
  std::vector<int> out;
  // rfind with position 0 is a starts-with test. stoi stops at the first non-digit, so a line
  // ending in "clip 4 is not played" yields 4.
  for (const std::string& line : Log::Captured())
    if (line.rfind(prefix, 0) == 0) out.push_back(std::stoi(line.substr(prefix.size())));
  return out;
}

// The tolerance applies to each component separately, not to the distance, so a failure shows
// which axis is off.
void ExpectNear(const Vec3& got, const Vec3& want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A footballer's object shape: the holder is the second child of the root's first child.
struct Footballer {
  Node* root = nullptr;
  Node* holder = nullptr;
  // Where DEactivateBall parents the ball, as opposed to the holder used for a ball in play.
  Node* hand = nullptr;
  Node* home = nullptr;  // default aim point
  // Pressing a strike sets its looktarget back to defaultlooktarget. A test that wants another aim
  // must therefore set it after the press.
  DirectionSCript* aim = nullptr;
  PlayerScript* player = nullptr;
  SphereCollider* body = nullptr;
};

// The shared scene for the ball tests: a placed ball on the centre spot, one footballer a side,
// two trigger boxes near the goals and one further back for the net. Tests drive the ball through
// its own methods or by moving its node, then let frames run and compare the state, the recorded
// events and the log.
struct BallTest : EngineTest {
  GameBasicInfo* hub = nullptr;
  ControlManager* controls = nullptr;
  Camera_Script* cam = nullptr;
  EffectManager* fx = nullptr;
  Node* ballNode = nullptr;
  FootBallScript* ball = nullptr;
  RigidBody* rb = nullptr;
  SphereCollider* sphere = nullptr;
  // Team 1 stands at the origin and team 2 at (20, 0, 20), both facing +z. The different places
  // let a test tell an aim at the teammate from the default aim straight ahead.
  Footballer a, b;
  BoxCollider* goalA = nullptr;
  BoxCollider* goalB = nullptr;
  BoxCollider* net = nullptr;
  // As fixture members these subscribe before SetUp runs and stay subscribed through every Build()
  // a test makes.
  BallOutRecorder outs;
  StrikeRecorder strikes;

  static Footballer MakeFootballer(Scene& s, const std::string& name, int team, Vec3 at) {
    Footballer f;
    const scenes::FootballerNodes nodes = scenes::BuildFootballerNodes(s, name, at, 1);  // facing +z
    f.root = nodes.root;
    f.holder = nodes.holder;
    f.hand = nodes.hand;
    f.home = s.CreateNode(name + "_home");
    // Thirty units straight ahead, since the footballer faces +z. For a at the origin the default
    // aim point is (0, 0, 30).
    f.home->SetPosition(at + Vec3(0, 0, 30));
    f.aim = f.root->AddComponent<DirectionSCript>();
    f.aim->defaultlooktarget = f.home;
    // Disabled: it only records the Kick and Pass calls that reach it.
    f.player = f.root->AddComponent<PlayerScript>();
    // SetballToPlayer takes the ball's whichteam from this value.
    f.player->Team = team;
    f.player->SetEnabled(false);
    f.body = f.root->AddComponent<SphereCollider>();
    f.body->isTrigger = true;
    f.body->radius = 1.0f;
    f.body->SetEnabled(false);  // on only where a test wants real contacts
    return f;
  }

  static BoxCollider* MakeTrigger(Scene& s, const std::string& name, Vec3 at) {
    Node* n = s.CreateNode(name);
    n->SetPosition(at);
    auto* box = n->AddComponent<BoxCollider>();
    box->size = {14, 6, 3};
    box->isTrigger = true;
    return box;
  }

  void SetUp() override {
    EngineTest::SetUp();
    Build();
  }

  // Kept apart from SetUp so that table-driven tests can tear the scene down and start each case
  // from the same state. All the raw pointers of the fixture are reassigned here, so none may be
  // kept across a rebuild.
  void Build() {
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      controls = s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      cam = s.CreateNode("Main Camera")->AddComponent<Camera_Script>();
      // The starting camera height that later checks rely on: some corners lower it to 40, and the
      // reset after half time brings it back to 92.
      cam->offset.y = 92.0f;
      hub->cam = cam;
      Node* effect = s.CreateNode("GoalEffect");
      effect->SetActive(false);
      fx = s.CreateNode("EffectManager")->AddComponent<EffectManager>();
      fx->GoalEffect = effect;
      // One pooled effect is enough, and lets the goal tests look at Pool()[0] without searching.
      fx->GoalEffectCount = 1;
      ballNode = s.CreateNode("Ball");
      ballNode->tag = "ball";
      ballNode->SetPosition({0, 0.85f, 0});
      ball = ballNode->AddComponent<FootBallScript>();
      // Has to come before the two lookups below, which fetch the rigid body and the sphere from
      // the same node.
      FootBallScript::MakeBallBody(ballNode);
      rb = ballNode->GetComponent<RigidBody>();
      sphere = ballNode->GetComponent<SphereCollider>();
      ball->controlmanager = controls;
      ball->effectmanager = fx;
      a = MakeFootballer(s, "a", 1, {0, 0, 0});
      b = MakeFootballer(s, "b", 2, {20, 0, 20});
      goalA = MakeTrigger(s, "goalA", {0, 3, 118});
      goalB = MakeTrigger(s, "goalB", {0, 3, -118});
      net = MakeTrigger(s, "goal", {0, 3, 126});
    });
    // A frame runs before the log is cleared, so that messages from setting up do not disturb the
    // tests that compare the whole log.
    Frames(1);
    Log::ClearCapture();
  }

  // What the pickup trigger does before it hands over.
  void Hold(Footballer& f) {
    // The parent must be set before SetballToPlayer, which finds the taker's team through it. The
    // zero local position then puts the ball exactly on the holder.
    ballNode->SetParent(f.holder, true);
    ballNode->SetLocalPosition(Vec3(0.0f));
    ball->SetballToPlayer();
  }

  // All three conditions are needed to tell the states apart: a ball in the hand is also kinematic
  // with its collider off but has a parent, and a ball at the feet keeps its collider on.
  bool Placed() const { return !ballNode->Parent() && rb->IsKinematic() && !sphere->IsEnabled(); }
};

// ---- physical states ----
TEST_F(BallTest, WaitsPlacedUntilReadyToPlayMakesItAFreeBodyWithoutDrag) {
  EXPECT_TRUE(Placed());
  EXPECT_EQ(GameBasicInfo::UpdateOnMatchReset.Count(), 1) << "the ball's ResetMatch is subscribed";
  Frames(10);
  EXPECT_FLOAT_EQ(ballNode->Position().y, 0.85f) << "a placed ball does not fall";
  // The same drag the net leaves on the ball. ReadyToPlay has to clear it, or the next play would
  // start with a braked ball.
  rb->drag = 5.0f;
  ball->ReadyToPlay();
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_TRUE(sphere->IsEnabled());
  EXPECT_EQ(rb->drag, 0.0f);
  // Twenty frames of 0.02 s make 0.4 s, in which the ball must drop more than 0.35 from its 0.85
  // start.
  Frames(20);
  EXPECT_LT(ballNode->Position().y, 0.5f) << "a free ball falls";
}

TEST_F(BallTest, HeldBallFollowsItsHolderAndRecordsTheTakersTeam) {
  ball->ReadyToPlay();
  // Switched on beforehand so that the check below proves SetballToPlayer turns it off, rather
  // than finding it off by default.
  rb->interpolate = true;
  Hold(b);
  EXPECT_EQ(ballNode->Parent(), b.holder);
  EXPECT_EQ(ballNode->LocalPosition(), Vec3(0.0f));
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_FALSE(rb->interpolate);
  EXPECT_TRUE(sphere->IsEnabled()) << "an opponent can still take it";
  EXPECT_TRUE(ball->hasOwner);
  EXPECT_EQ(ball->whichteam, 2);
  // Only the footballer is moved. The ball must arrive with the holder through the node hierarchy,
  // since a kinematic body is not moved by forces.
  b.root->SetPosition({-30, 0, 40});
  Frames(5);
  ExpectNear(ballNode->Position(), b.holder->Position(), 1e-4f, "carried, not simulated");
  Hold(a);  // taken by an opponent: simply re-parented
  EXPECT_EQ(ballNode->Parent(), a.holder);
  EXPECT_EQ(ball->whichteam, 1);
}

TEST_F(BallTest, TakerWithoutPlayerScriptKeepsTheLastTeam) {
  Node* stand = Node::Create("stand");
  // Set to a value the call could not produce by itself here, so an unchanged 2 shows that the
  // last team was kept.
  ball->whichteam = 2;
  ballNode->SetParent(stand, true);
  ball->SetballToPlayer();
  EXPECT_TRUE(ball->hasOwner);
  EXPECT_EQ(ball->whichteam, 2);
  // The missing PlayerScript is reported once, while ownership is still taken.
  EXPECT_EQ(Log::Captured().size(), 1u);
}

TEST_F(BallTest, DeactivateBallPutsItInTheHandAndKeepsOwnership) {
  ball->ReadyToPlay();
  Hold(b);
  ball->DEactivateBall(b.hand);
  EXPECT_EQ(ballNode->Parent(), b.hand);
  EXPECT_EQ(ballNode->LocalPosition(), Vec3(0.0f));
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_FALSE(sphere->IsEnabled());
  EXPECT_TRUE(ball->hasOwner);
  EXPECT_EQ(ball->whichteam, 2);
  // A null hand logs one line and changes nothing, so the ball stays in the hand it was already
  // in.
  ball->DEactivateBall(nullptr);
  EXPECT_EQ(ballNode->Parent(), b.hand) << "no hand: ignored";
  EXPECT_EQ(Log::Captured().size(), 1u);
}

// ---- charged strikes ----
enum class Kind { Pass, ThrowIn, Shot };

// Maps a kind to its press method, so one table can run all three strikes. Release below is the
// counterpart, and a strike needs both with the same kind.
void Press(FootBallScript* ball, Kind k) {
  if (k == Kind::Pass) ball->PassBallPressDown();
  if (k == Kind::ThrowIn) ball->ThrowInBallDown();
  if (k == Kind::Shot) ball->ShootTheBallPressDown();
}
void Release(FootBallScript* ball, Kind k) {
  if (k == Kind::Pass) ball->PassBallPressUp();
  if (k == Kind::ThrowIn) ball->ThrowInBallUp();
  if (k == Kind::Shot) ball->ShootTheBallPressUp();
}

TEST_F(BallTest, ChargeGivesForceAndLiftByHoldingTime) {
  struct Case {
    Kind kind;
    int frames;  // of 0.1 s between press and release
    // Force is a base plus a rate times the seconds held: 1500 + 500 per second for passes and
    // throw-ins, 2000 + 800 per second for shots. Held 1.8 s, a pass reaches 2400 and a shot 3440.
    // Lift grows for shots alone.
    float force, lift;
    // Passes and throw-ins go to the target picked while charging. A shot drops that choice and
    // returns to the default aim on release.
    bool keepsChosenAim;
  };
  const Case cases[] = {
      {Kind::Pass, 0, 1500, 0, true},   {Kind::ThrowIn, 0, 1500, 0, true},
      {Kind::Shot, 0, 2000, 0, false},  {Kind::Pass, 18, 1500 + 500 * 1.8f, 0, true},
      {Kind::ThrowIn, 6, 1800, 0, true}, {Kind::Shot, 18, 2000 + 800 * 1.8f, levers::kShotLiftGrowth * 1.8f, false},
  };
  for (const Case& c : cases) {
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + ", " +
                             std::to_string(c.frames) + " frames";
    ball->ReadyToPlay();
    Hold(a);
    // The press must reset this to 0, otherwise a pass would inherit the lift of the shot before
    // it.
    ball->upforce = 9.0f;  // left over from an earlier strike
    Press(ball, c.kind);
    EXPECT_EQ(a.aim->looktarget, a.home) << what;
    EXPECT_EQ(ball->upforce, 0.0f) << what;
    a.aim->looktarget = b.root;  // the footballer picks a teammate
    Frames(c.frames, 0.1f);
    a.player->CancelCalls();  // a long hold reaches the footballer's own release; not this test's
    EXPECT_NEAR(ball->maxtimtpress, c.frames * 0.1f, 1e-4f) << what;
    Release(ball, c.kind);
    // The holding time is summed from frame steps, so the force is compared with a small tolerance
    // instead of exactly.
    EXPECT_NEAR(ball->force, c.force, 0.02f) << what;
    EXPECT_NEAR(ball->upforce, c.lift, 1e-5f) << what;
    EXPECT_EQ(ball->maxtimtpress, 0.0f) << what;
    EXPECT_EQ(a.aim->looktarget, c.keepsChosenAim ? b.root : a.home) << what;
    EXPECT_EQ(ballNode->Parent(), nullptr) << what;
    EXPECT_FALSE(ball->hasOwner) << what;
    EXPECT_FALSE(rb->IsKinematic()) << what;
    EXPECT_TRUE(rb->interpolate) << what;
    const int kind = c.kind == Kind::Shot      ? FootBallScript::kStrikeShot
                     : c.kind == Kind::ThrowIn ? FootBallScript::kStrikeThrowIn
                                               : FootBallScript::kStrikePass;
    // Comparing the whole list also proves that a release raises the event once and not twice.
    EXPECT_EQ(strikes.seen, (std::vector<std::pair<int, int>>{{1, kind}})) << what;
    strikes.seen.clear();
  }
}

TEST_F(BallTest, StrikeChangesVelocityByForceTimesStepOverMassAlongTheAim) {
  // The velocity one physics step of gravity adds. It must be part of the expected value because
  // the check is made after that step.
  const float g = Physics::Gravity().y * Time::kFixedStep;
  struct Case {
    Kind kind;
    int frames;     // of 0.02 s held
    bool atMate;    // aimed at b before the release; else the default aim
    bool atSelf;    // aimed at the footballer's own position
  };
  const Case cases[] = {
      {Kind::Pass, 0, true, false},
      {Kind::Shot, 25, true, false},  // a shot ignores the chosen teammate
      {Kind::Pass, 0, false, true},   // no direction: the ball just drops
  };
  for (const Case& c : cases) {
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind));
    ball->ReadyToPlay();
    Hold(a);
    // The aim runs from the footballer's root and not from the ball, which sits a little in front
    // of him.
    const Vec3 from = a.root->Position();
    Press(ball, c.kind);
    if (c.atMate) a.aim->looktarget = b.root;
    if (c.atSelf) a.aim->looktarget = a.root;
    Frames(c.frames);
    Release(ball, c.kind);
    const Vec3 start = ballNode->Position();
    ExpectNear(start, a.holder->Position(), 1e-4f, what + ": released where it was held");
    // The force takes effect in the next physics step. After exactly one step the change in
    // velocity is force * step / mass, before anything else can alter it.
    Frames(1);  // one physics step
    Vec3 aim(0.0f);
    // Left at zero when aimed at himself, because normalizing a zero vector gives NaN. For a pass
    // to b the direction is (20, 0, 20) made unit length, about (0.71, 0, 0.71).
    if (!c.atSelf) aim = glm::normalize((c.kind == Kind::Shot ? a.home : b.root)->Position() - from);
    // Lift is added after the direction is normalized, so it raises the ball without taking from
    // the speed along the ground.
    const Vec3 d = aim + Vec3(0, ball->upforce, 0);
    const Vec3 want = d * (ball->force * Time::kFixedStep / rb->mass) + Vec3(0, g, 0);
    // The tolerance is a thousandth of the expected speed, since the cases range from a bare drop
    // to a full shot.
    ExpectNear(rb->Velocity(), want, 1e-3f * glm::length(want), what);
    if (c.kind == Kind::Shot) {
      EXPECT_NEAR(ball->upforce, levers::kShotLiftGrowth * 0.5f, 1e-5f) << "half a second of lift";
    }
  }
}

TEST_F(BallTest, ReleaseWithoutPressOrWithoutAimDoesNothing) {
  ball->ReadyToPlay();
  Hold(a);
  // A value no strike would set, so it shows whether a release without a press went on to compute
  // a force.
  ball->force = 7.0f;
  for (Kind k : {Kind::Pass, Kind::ThrowIn, Kind::Shot}) Release(ball, k);
  EXPECT_EQ(ballNode->Parent(), a.holder);
  EXPECT_EQ(ball->force, 7.0f);
  ball->PassBallPressDown();
  ball->PassBallPressUp();
  Hold(a);
  // The first release used up the press, so this one finds nothing pending and the ball stays with
  // its new holder.
  ball->PassBallPressUp();  // a second release
  EXPECT_EQ(ballNode->Parent(), a.holder);
  EXPECT_TRUE(Log::Captured().empty());

  // Held by something that has no aim component.
  Node* stand = Node::Create("stand");
  ballNode->SetParent(stand, true);
  // Here a press did happen, so unlike the releases above, each of these two is reported in the
  // log.
  for (Kind k : {Kind::Pass, Kind::Shot}) {
    Press(ball, k);
    Release(ball, k);
  }
  EXPECT_EQ(ballNode->Parent(), stand);
  EXPECT_EQ(ball->force, 1500.0f) << "only the first strike above changed it";
  EXPECT_EQ(ball->direcScript, nullptr);
  EXPECT_EQ(strikes.seen.size(), 1u) << "ignored releases strike nothing";
  EXPECT_EQ(Log::Count("Ball released by 'stand', which has no DirectionSCript: the release is ignored"), 2);
}

TEST_F(BallTest, HoldingPastOneAndAHalfSecondsAsksTheHolderEveryFrameUntilReleased) {
  for (Kind kind : {Kind::Shot, Kind::Pass, Kind::ThrowIn}) {
    const bool shot = kind == Kind::Shot;
    const std::string what = shot ? "shot" : "pass";
    ball->ReadyToPlay();
    Hold(a);
    PlayerScript& p = *a.player;
    // The footballer is put in the state of someone charging this very strike, so that a request
    // from the ball can reach its release flag.
    p.prep_kick = shot;
    p.prep_pass = !shot;
    p.inControl = true;
    p.kickrelease = p.passrelease = false;
    // Shots ask through kickrelease, passes and throw-ins through passrelease. The references let
    // the same loop check that the right flag is raised and the other stays down.
    bool& asked = shot ? p.kickrelease : p.passrelease;
    const bool& other = shot ? p.passrelease : p.kickrelease;
    Press(ball, kind);
    // 12 * 0.125 is exactly 1.5 in binary floating point, so the limit can be tested on the spot
    // without rounding: the request starts strictly above it.
    Frames(12, 0.125f);
    EXPECT_EQ(ball->maxtimtpress, 1.5f) << what;
    EXPECT_FALSE(asked) << what << ": exactly 1.5 s is not yet too long";
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1, 0.125f);
      EXPECT_TRUE(asked) << what << ", frame " << frame;
      p.CancelCalls();  // keep the footballer's own delayed release out of it
      // Cleared by hand each time, so that the next frame must raise it anew. A request sent just
      // once would fail in the second round.
      asked = false;
    }
    EXPECT_FALSE(other) << what;
    Release(ball, kind);
    Frames(2, 0.125f);
    EXPECT_FALSE(asked) << what << ": a release ends the requests";
  }
}

TEST_F(BallTest, HoldingWithoutAHolderAsksNobody) {
  ball->ReadyToPlay();  // free: the ball is its own top-level object
  a.player->prep_kick = true;
  ball->ShootTheBallPressDown();
  EXPECT_EQ(ball->direcScript, nullptr);
  // 2.5 s in all, well past the 1.5 s limit, so the lack of a holder is what keeps the request
  // from being sent.
  Frames(20, 0.125f);
  EXPECT_FALSE(a.player->kickrelease);
  EXPECT_GT(ball->maxtimtpress, 2.0f) << "the press stays pending";
}

TEST_F(BallTest, ShotPressPlaysTheShotClipAndPassesPlayNone) {
  Hold(a);
  ball->PassBallPressDown();
  ball->ThrowInBallDown();
  EXPECT_TRUE(Clips().empty());
  ball->ShootTheBallPressDown();
  EXPECT_EQ(Clips(), std::vector<int>{3});
}

// ---- out of play ----
TEST_F(BallTest, ExitsClassifyTheRestartAndPlaceTheBallOneSecondLater) {
  // Exits write only the spots their kind of restart uses. A field still equal to this value after
  // the exit was left alone.
  const Vec3 kOld{1, 2, 3};  // restart spots of an earlier exit
  struct Case {
    const char* name;
    Vec3 at;  // where the ball is seen
    // The team that touched the ball last (0 for nobody), then the sides. A team on side 1 attacks
    // the +z end and a team on side 0 the -z end.
    int touch, team1Side, team2Side;
    // Status is 1 over a side line and 2 over a goal line. For the latter corOrGoal is 1 for a
    // corner and 2 for a goal kick, whoseTeamres is the team taking it, and sideCount is 1 at the
    // -z end and 0 at +z. Example: team 1 on side 1 touches it over -z, its own end, so team 2
    // gets a corner.
    int status, corOrGoal, whoseTeamres, sideCount;
    Vec3 throwInPos, playercornerpos, placed, cornerhitpos;
    // Corners on the +x half lower the camera to 40, and x exactly 0 counts as that half. Corners
    // at -x, goal kicks and throw-ins leave it at 92.
    float cameraY;
  };
  // Side line spots keep the ball's z and limit x to 78, so 85 becomes 78 while 76 stays. Beyond
  // both lines the side line wins. A corner stands at x 68 for team 1 and 69 for team 2, mirrored
  // for -x. An untouched ball is treated as if team 2 had touched it last.
  const Case cases[] = {
      {"side line +x", {76, 2, 30}, 1, 0, 1, 1, 0, 0, 0, {76, 0.85f, 30}, kOld, {76, 0.85f, 30}, kOld, 92},
      {"seen beyond the walkable area", {85, 2, 30}, 1, 0, 1, 1, 0, 0, 0, {78, 0.85f, 30}, kOld, {78, 0.85f, 30}, kOld,
       92},
      {"side line -x", {-73, 2, -50}, 2, 0, 1, 1, 0, 0, 0, {-73, 0.85f, -50}, kOld, {-73, 0.85f, -50}, kOld, 92},
      {"pitch corner", {75, 2, 125}, 2, 0, 1, 1, 0, 0, 0, {75, 0.85f, 125}, kOld, {75, 0.85f, 125}, kOld, 92},
      {"untouched", {10, 2, -123}, 0, 0, 1, 2, 1, 1, 1, {68, 0.85f, -119}, {72, 0.85f, -120}, {68, 0.85f, -119},
       {0, 0.85f, -115}, 40},
      {"x exactly 0", {0, 2, -123}, 1, 1, 0, 2, 1, 2, 1, {69, 0.85f, -119}, {72, 0.85f, -120}, {69, 0.85f, -119},
       {0, 0.85f, -115}, 40},
      {"team 1 side 1 over -z", {-20, 2, -130}, 1, 1, 0, 2, 1, 2, 1, {-69, 0.85f, -119}, {-72, 0.85f, -120},
       {-69, 0.85f, -119}, {0, 0.85f, -115}, 92},
      {"team 1 side 1 over +z", {5, 2, 124}, 1, 1, 0, 2, 2, 2, 0, kOld, kOld, {0, 0.85f, 90}, kOld, 92},
      {"team 1 side 0 over +z", {-30, 2, 123}, 1, 0, 1, 2, 1, 2, 0, {-69, 0.85f, 119}, {-72, 0.85f, 120},
       {-69, 0.85f, 119}, {0, 0.85f, 115}, 92},
      {"team 2 side 0 over -z", {30, 2, -122.5f}, 2, 1, 0, 2, 2, 1, 1, kOld, kOld, {0, 0.85f, -90}, kOld, 92},
      {"team 2 side 0 over +z", {30, 2, 140}, 2, 1, 0, 2, 1, 1, 0, {68, 0.85f, 119}, {72, 0.85f, 120},
       {68, 0.85f, 119}, {0, 0.85f, 115}, 40},
  };
  for (const Case& c : cases) {
    Application::Reset();
    Build();
    outs.seen.clear();
    hub->Team1Side = c.team1Side;
    hub->Team2Side = c.team2Side;
    ball->OnTouch = c.touch;
    ball->throwInPos = ball->playercornerpos = ball->cornerhitpos = kOld;
    // Running beforehand, so the check below shows that the exit itself stops the clock.
    controls->updateTime = true;
    ballNode->SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(outs.seen, (std::vector<std::pair<int, int>>{{c.touch, c.status}})) << c.name;
    EXPECT_TRUE(ball->active) << c.name;
    EXPECT_FALSE(controls->updateTime) << c.name;
    EXPECT_EQ(ball->corOrGoal, c.corOrGoal) << c.name;
    EXPECT_EQ(ball->whoseTeamres, c.whoseTeamres) << c.name;
    // Side line exits are left out because the count belongs to the goal line branch.
    if (c.status == 2) {
      EXPECT_EQ(ball->TeamSideCOUnt, c.sideCount) << c.name;
    }
    ExpectNear(ball->throwInPos, c.throwInPos, 1e-4f, c.name);
    ExpectNear(ball->playercornerpos, c.playercornerpos, 1e-4f, c.name);
    EXPECT_EQ(Clips(), std::vector<int>{1}) << c.name;

    // 0.9 s and then another 0.2 s bracket the one-second delay: classified at once, but moved and
    // with the camera changed only afterwards.
    Seconds(0.9);
    ExpectNear(ballNode->Position(), c.at, 1e-4f, std::string(c.name) + ": not yet placed");
    EXPECT_EQ(cam->offset.y, 92.0f) << c.name;
    Seconds(0.2);
    ExpectNear(ballNode->Position(), c.placed, 1e-4f, c.name);
    EXPECT_TRUE(Placed()) << c.name;
    ExpectNear(ball->cornerhitpos, c.cornerhitpos, 1e-4f, c.name);
    EXPECT_EQ(cam->offset.y, c.cameraY) << c.name;
    // The ball lay over the line for a whole second and a throw-in spot is over it too, so it is
    // `active` that has to hold back further events.
    EXPECT_EQ(outs.seen.size(), 1u) << c.name << ": the stopped ball raises nothing more";
  }
}

TEST_F(BallTest, CarriedOverTheLineTheBallGoesOutToo) {
  ball->ReadyToPlay();
  Hold(b);
  b.root->SetPosition({74, 0, 10});
  Frames(1);
  EXPECT_EQ(ballNode->Parent(), nullptr);
  // The holder is 1.9 in front of the root, hence z = 10 + 1.9. The height is replaced by the
  // resting 0.85.
  ExpectNear(ball->throwInPos, {74, 0.85f, 11.9f}, 1e-4f, "seen at the holder");
  EXPECT_EQ(outs.seen.size(), 1u);
}

TEST_F(BallTest, ExitWithoutSubscriberLogsAndStillPlacesTheBall) {
  // The hub listens to this event as well, so both it and the recorder must go before the event is
  // really without subscribers.
  FootBallScript::updateOnBallOut.RemoveAll(hub);
  FootBallScript::updateOnBallOut.RemoveAll(&outs);
  ballNode->SetPosition({0, 2, 130});
  Frames(1);
  EXPECT_EQ(Log::Count("Error in updateOnBallOut"), 1);
  Seconds(1.1);
  EXPECT_TRUE(Placed());
  ExpectNear(ballNode->Position(), {0, 0.85f, 90}, 1e-4f, "goal kick for team 1");
}

// ---- goals and the net ----
// A goal is the ball's own path passing wholly over a goal line between the posts and
// under the bar, tested over each physics step; no box in front of the line counts it.
struct BallGoalTest : BallTest {
  // Rolls the ball from `from` at `velocity`, without gravity, for `seconds`.
  void Roll(Vec3 from, Vec3 velocity, double seconds = 0.6) {
    // The velocity has to come after ReadyToPlay, which turns the kinematic ball into a free body.
    // Without gravity the path stays a straight line, so the crossing point can be worked out from
    // start and speed.
    ballNode->SetPosition(from);
    ball->ReadyToPlay();
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    Seconds(seconds);
  }
};

TEST_F(BallGoalTest, GoalsCountForTheSideThatAttacksThatEnd) {
  struct Case {
    float end;  // +1 the +z goal, -1 the -z goal
    int team1Side;
    int goalsA, goalsB, whoseTurn, whoCeleb;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 2, 1},
      {1, 0, 0, 1, 1, 2},
      {-1, 1, 0, 1, 1, 2},
      {-1, 0, 1, 0, 2, 1},
  };
  for (const Case& c : cases) {
    Application::Reset();
    Build();
    hub->Team1Side = c.team1Side;
    hub->Team2Side = 1 - c.team1Side;
    // 119 + 30 * 0.16 = 123.8, just past the 122.85 at which the whole ball is over the line.
    Roll({3, 1, c.end * 119}, {0, 0, c.end * 30}, 0.16);  // over the line, not yet in the net
    const std::string what = "end " + std::to_string(static_cast<int>(c.end)) + " side " + std::to_string(c.team1Side);
    EXPECT_TRUE(ball->active) << what;
    EXPECT_EQ(hub->TeamAGoalCount, c.goalsA) << what;
    EXPECT_EQ(hub->TeamBGoalCount, c.goalsB) << what;
    EXPECT_EQ(hub->whoseTurn, c.whoseTurn) << what;
    EXPECT_EQ(hub->WhoCeleb, c.whoCeleb) << what;
    EXPECT_EQ(Clips(), (std::vector<int>{4, 1})) << what;
    // An assertion that stops the test, because the lines below index the first pool entry.
    ASSERT_EQ(fx->Pool().size(), 1u);
    EXPECT_TRUE(fx->Pool()[0]->ActiveSelf()) << what;
    // At 30 units a second a step covers 0.6, so the effect must lie between 122.85 and less than
    // one unit beyond it.
    EXPECT_GE(c.end * fx->Pool()[0]->Position().z, 122.85f - 1e-3f) << "the effect where it crossed: " << what;
    EXPECT_LT(c.end * fx->Pool()[0]->Position().z, 122.85f + 1.0f) << what;
    // Play is stopped now: rolling over the line again counts nothing.
    fx->Pool()[0]->SetActive(false);
    Log::ClearCapture();
    Roll({3, 1, c.end * 119}, {0, 0, c.end * 30});
    EXPECT_EQ(hub->TeamAGoalCount + hub->TeamBGoalCount, 1) << what;
    EXPECT_FALSE(fx->Pool()[0]->ActiveSelf()) << what;
  }
}

TEST_F(BallGoalTest, OnlyTheWholeBallOverTheLineInsideTheFrameIsAGoal) {
  struct Case {
    const char* name;
    Vec3 from, velocity;
    // At most one of the two may be true: a goal must not also raise the ball-out event. Both are
    // false while the ball is still in play.
    bool goal, out;  // counted as a goal; out over the goal line instead
  };
  // Some paths over the one second: 121.9 + 0.6 ends at 122.5, short of 122.85, so no goal. 200
  // units a second is 4 a step, more than a thin box in front of the line could be relied on to
  // catch. The ball along the line starts at z 122.5 and is out at once, before it reaches the
  // posts.
  const Case cases[] = {
      {"held still three short of the line", {0, 1, 119}, {0, 0, 0}, false, false},
      {"stops with its centre over the line, not all of it", {0, 1, 121.9f}, {0, 0, 0.6f}, false, false},
      {"rolled in slowly", {0, 1, 121}, {0, 0, 4}, true, false},
      {"a shot of 4 units a step", {-5, 2, 110}, {0, 0, 200}, true, false},
      {"over the line wide of the post", {9, 1, 119}, {0, 0, 30}, false, true},
      {"over the bar", {0, 6, 119}, {0, 0, 30}, false, true},
      {"along the line into the mouth, never across it", {-20, 1, 122.5f}, {30, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    Application::Shutdown();
    Physics::World().Reset();
    Build();
    outs.seen.clear();
    Roll(c.from, c.velocity, 1.0);
    EXPECT_EQ(hub->TeamAGoalCount + hub->TeamBGoalCount, c.goal ? 1 : 0) << c.name;
    EXPECT_EQ(!outs.seen.empty(), c.out) << c.name;
  }
}

TEST_F(BallGoalTest, GoalWithoutManagersStillCountsAndPlaysItsClipsInOrder) {
  ball->controlmanager = nullptr;
  ball->effectmanager = nullptr;
  Roll({0, 1, -119}, {0, 0, -30});
  EXPECT_EQ(hub->TeamAGoalCount, 1);
  // The full log is compared, so the order counts too: the two missing managers are reported
  // before clip 4 and clip 1, and nothing else is logged.
  EXPECT_EQ(Log::Captured(), (std::vector<std::string>{"Goal with no ControlManager: the match is not reset",
                                                        "Goal with no EffectManager: no goal effect",
                                                        "Ball has no SoundManager: clip 4 is not played",
                                                        "Ball has no SoundManager: clip 1 is not played"}));
}

TEST_F(BallGoalTest, CrossingAfterAGoalLineExitCountsNothing) {
  ballNode->SetPosition({20, 2, 123});
  Frames(1);
  ASSERT_TRUE(ball->active);
  // The crossing comes after about 0.13 s and the roll ends at 0.3 s, before the exit's one-second
  // delay would move the ball to its restart spot.
  Roll({0, 1, 119}, {0, 0, 30}, 0.3);
  EXPECT_EQ(hub->TeamAGoalCount + hub->TeamBGoalCount, 0);
  // Nor later: when play runs again (a kick-off clears `active`), the steps taken while it was
  // stopped are gone. A ball rolling into a goal during the half-time reset once counted at the
  // second half's kick-off, for the other team, as the ends had changed.
  ballNode->SetPosition({0, 0.85f, 0});
  rb->SetVelocity(Vec3(0.0f));
  // Stands in for the kick-off. With the ball at rest on the centre spot, a goal counted in the
  // next frames could come only from steps remembered from before.
  ball->active = false;
  Frames(3);
  EXPECT_EQ(hub->TeamAGoalCount + hub->TeamBGoalCount, 0);
}

TEST_F(BallTest, NetSlowsTheBallEvenWhilePlayIsStopped) {
  for (bool stopped : {false, true}) {
    ball->ReadyToPlay();
    ball->active = stopped;
    Log::ClearCapture();
    // Called directly with the net's collider, so the result does not depend on the ball's path or
    // on a physics step.
    ball->OnTriggerEnter(*net);
    EXPECT_EQ(rb->drag, 5.0f) << stopped;
    EXPECT_EQ(Clips(), (std::vector<int>{4, 1})) << stopped;
    EXPECT_EQ(ball->active, stopped) << "the net itself is no goal";
  }
  EXPECT_EQ(hub->TeamAGoalCount + hub->TeamBGoalCount, 0);
  ball->ReadyToPlay();
  EXPECT_EQ(rb->drag, 0.0f);
}

TEST_F(BallTest, TouchesCountOnlyWhilePlayRuns) {
  struct Case {
    bool active;
    // A pointer to member, so the table can be static in form and still pick a or b from the
    // fixture running the test.
    Footballer BallTest::*who;
    int expect;  // OnTouch afterwards, starting from 0
  };
  const Case cases[] = {
      {false, &BallTest::a, 1},
      {false, &BallTest::b, 2},
      {true, &BallTest::b, 0},
  };
  for (const Case& c : cases) {
    ball->OnTouch = 0;
    ball->active = c.active;
    ball->OnTriggerEnter(*(this->*c.who).body);
    EXPECT_EQ(ball->OnTouch, c.expect) << c.active;
  }
  ball->active = false;
  // A trigger box without a footballer must leave OnTouch at 0 and not be mistaken for a team.
  ball->OnTriggerEnter(*goalA);  // no PlayerScript there
  EXPECT_EQ(ball->OnTouch, 0);
}

TEST_F(BallTest, RealContactsRecordTheTouchAndTheGoal) {
  b.root->SetPosition({0, 0, 105});
  b.body->SetEnabled(true);
  ball->ReadyToPlay();
  // From z 95 at 30 a second the ball meets b at 105 after about a third of a second and is at 110
  // at the first check. It passes 122.85 after about 0.93 s, just before the second check. b's
  // body is a trigger, so it does not deflect the ball.
  rb->useGravity = false;
  ballNode->SetPosition({0, 1, 95});
  rb->SetVelocity({0, 0, 30});
  Seconds(0.5);
  EXPECT_EQ(ball->OnTouch, 2);
  EXPECT_EQ(hub->TeamAGoalCount, 0);
  Seconds(0.5);
  EXPECT_EQ(hub->TeamBGoalCount, 1) << "team 2 on side 1 scores at the +z end";
  EXPECT_TRUE(ball->active);
}

// ---- match reset and fall-out ----
TEST_F(BallTest, MatchResetReturnsTheBallToTheCentreAfterItsDelay) {
  struct Case {
    bool halfTimeDone;
    float cameraY;
  };
  // The camera returns to 92 only when half time is done; otherwise it keeps the 40 set below.
  for (const Case c : {Case{false, 40}, Case{true, 92}}) {
    ball->ReadyToPlay();
    Hold(b);
    ball->corOrGoal = 1;
    ball->whoseTeamres = 2;
    // The reset must set this to true at once, so that nothing counts while the ball waits to be
    // moved.
    ball->active = false;
    cam->offset.y = 40.0f;
    controls->halfTimeDone = c.halfTimeDone;
    hub->MatchRestart();  // the broadcast the ball subscribed to
    EXPECT_EQ(ballNode->Parent(), nullptr) << c.halfTimeDone;
    EXPECT_TRUE(ball->active) << c.halfTimeDone;
    // If the ball were still parented it would be carried along, and the position check after the
    // wait would fail.
    b.root->SetPosition({50, 0, 50});  // the ball no longer follows
    const Vec3 left = ballNode->Position();
    // Two waits, 0.1 s short of the delay and then 0.1 s past it. Until then corOrGoal and
    // hasOwner keep their old values; they are cleared together with the move.
    Seconds(levers::kBallBackOnTheSpot - 0.1);
    ExpectNear(ballNode->Position(), left, 1e-4f, "still where it was let go");
    EXPECT_EQ(ball->corOrGoal, 1) << c.halfTimeDone;
    EXPECT_TRUE(ball->hasOwner) << c.halfTimeDone;
    Seconds(0.2);
    ExpectNear(ballNode->Position(), {0, 0.85f, 0}, 1e-4f, "centre spot");
    EXPECT_TRUE(Placed()) << c.halfTimeDone;
    EXPECT_EQ(ball->corOrGoal, 0) << c.halfTimeDone;
    EXPECT_EQ(ball->whoseTeamres, 0) << c.halfTimeDone;
    EXPECT_FALSE(ball->hasOwner) << c.halfTimeDone;
    EXPECT_TRUE(ball->active) << c.halfTimeDone;
    EXPECT_EQ(cam->offset.y, c.cameraY) << c.halfTimeDone;
  }
  // Compared with its own earlier value and not with zero, so other subscribers do not matter. A
  // ball left subscribed after its destruction would be called by the next reset.
  const int subscribers = GameBasicInfo::UpdateOnMatchReset.Count();
  Node::Destroy(ballNode);
  Frames(1);
  EXPECT_EQ(GameBasicInfo::UpdateOnMatchReset.Count(), subscribers - 1);
}

TEST_F(BallTest, FallingBelowMinusFiveResetsAFreeBallAtTheCentre) {
  struct Case {
    float y;
    bool reset;
  };
  // The limit is strict: exactly -5 stays, -5.01 goes back.
  for (const Case c : {Case{-5.0f, false}, Case{-5.01f, true}, Case{-40.0f, true}}) {
    ball->ReadyToPlay();
    ball->DEactivateBall(a.hand);  // kinematic: it stays where it is put
    ballNode->SetParent(nullptr, true);
    ballNode->SetPosition({10, c.y, 10});
    Frames(1);
    if (c.reset) {
      ExpectNear(ballNode->Position(), {0, 0.85f, 0}, 1e-4f, std::to_string(c.y));
      // Unlike the match reset, which leaves the ball placed, this one returns it as a free body
      // at rest, so play can go on.
      EXPECT_FALSE(rb->IsKinematic()) << c.y;
      EXPECT_EQ(rb->Velocity(), Vec3(0.0f)) << c.y;
    } else {
      EXPECT_EQ(ballNode->Position().y, c.y);
      EXPECT_TRUE(rb->IsKinematic());
    }
  }
  // A falling free ball comes back the same way, at rest.
  ball->ReadyToPlay();
  // One step at -20 moves it about 0.4, from -4.9 to below -5, so the reset has to happen within
  // this single frame and also clear the speed.
  ballNode->SetPosition({0, -4.9f, 0});
  rb->SetVelocity({3, -20, 0});
  Frames(1);
  ExpectNear(ballNode->Position(), {0, 0.85f, 0}, 1e-4f, "falling ball");
  EXPECT_EQ(rb->Velocity(), Vec3(0.0f));
}

}  // namespace
