#include <algorithm>
#include "game/ball/FootBallScript.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/BallMaterial.h"
#include "game/ball/DirectionSCript.h"
#include "game/ball/EffectManager.h"
#include "game/ball/SoundManager.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerScript.h"

namespace {
constexpr float kRestHeight = layout::kBallRestHeight;
constexpr float kFallOutY = -5.0f;
constexpr float kAutoReleaseAfter = 1.5f;  // seconds of holding before the footballer lets go
constexpr float kPassPower = 1500.0f, kPassGrowth = 500.0f;
constexpr float kShotPower = 2000.0f, kShotGrowth = 800.0f;
constexpr float kPlacementDelay = 1.0f;
constexpr float kResetDelay = levers::kBallBackOnTheSpot;
constexpr float kNetDrag = 5.0f;
constexpr float kCornerCameraHeight = 40.0f;
constexpr float kDefaultCameraHeight = 92.0f;

// Clips of SoundManager.
constexpr int kClipStoppage = 1;
constexpr int kClipShot = 3;
constexpr int kClipGoal = 4;
}  // namespace

FootBallScript::FootBallScript() {
  Callable("ChangeBallTHrowPos", &FootBallScript::ChangeBallTHrowPos);
  Callable("ChangeBallKickPos", &FootBallScript::ChangeBallKickPos);
  Callable("DelayResetMatch", &FootBallScript::DelayResetMatch);
}

void FootBallScript::MakeBallBody(Node* ballNode) {
  if (!ballNode) {
    Log::Debug("MakeBallBody: no ball node");
    return;
  }
  auto* sphere = ballNode->GetComponent<SphereCollider>();
  if (!sphere) sphere = ballNode->AddComponent<SphereCollider>();
  sphere->radius = ball::kRadius;
  sphere->material = ball::kSurface;
  auto* body = ballNode->GetComponent<RigidBody>();
  if (!body) body = ballNode->AddComponent<RigidBody>();
  body->mass = ball::kMass;
  body->drag = 0.0f;  // in play the ball has no drag; only the net slows it
  body->angularDrag = ball::kAngularDrag;
}

// ---- lifecycle ----
void FootBallScript::OnCreate() {
  // Also here, so calls that arrive before the first frame reach the body.
  ball_rigidbody = GetComponent<RigidBody>();
  ball_collider = GetComponent<SphereCollider>();
}

void FootBallScript::OnStart() {
  GameBasicInfo::UpdateOnMatchReset.Add(this, &FootBallScript::ResetMatch);
  ball_rigidbody = GetComponent<RigidBody>();
  ball_collider = GetComponent<SphereCollider>();
  if (!ball_rigidbody) Log::Debug("Ball '" + GetNode()->name + "' has no RigidBody: it is not moved by physics");
  if (!ball_collider) Log::Debug("Ball '" + GetNode()->name + "' has no SphereCollider");
  // Placed until the kick-off makes it live.
  SetKinematic(true);
  SetColliderOn(false);
}

void FootBallScript::OnDestroy() { GameBasicInfo::UpdateOnMatchReset.Remove(this, &FootBallScript::ResetMatch); }

void FootBallScript::OnUpdate() {
  const Vec3 p = GetNode()->Position();
  if (p.y < kFallOutY) {
    SetKinematic(true);  // drops whatever speed it fell with
    ResetBall();
  }

  // The path is this frame's alone: while play is stopped it is dropped, not kept for the
  // next kick-off (a ball rolling into a goal during a reset must never count later).
  bool scored = false;
  if (!active)
    scored = CrossedIntoGoal(GetNode()->Position());
  else
    path_.clear();
  if (!active && !scored) {
    const Vec3 now = GetNode()->Position();
    if (now.x > layout::kSideLineX || now.x < -layout::kSideLineX)
      CheckSideLine(now);
    else if ((now.z > layout::kGoalLineZ || now.z < -layout::kGoalLineZ) && !InGoalMouth(now))
      CheckGoalLine(now);
  }

  const float dt = Time::Delta();
  if (shotpowerstatus) shotpower += dt * incSpeed;
  if (shootstatus) uppower += dt * levers::kShotLiftGrowth;

  if (maxTimeStatus) {
    maxtimtpress += dt;
    if (maxtimtpress > kAutoReleaseAfter && direcScript) AutoRelease();
  }
}

void FootBallScript::OnFixedUpdate() { path_.push_back(GetNode()->Position()); }

bool FootBallScript::InGoalMouth(const Vec3& p) {
  // Between the posts and under the bar, not yet wholly over the line: on its way to a goal
  // (or back into play), not out.
  return std::abs(p.x) < layout::kGoalHalfWidth && p.y < layout::kGoalHeight &&
         std::abs(p.z) < layout::kGoalLineZ + ball::kRadius;
}

bool FootBallScript::CrossedIntoGoal(const Vec3& now) {
  // Only the steps' own motion counts: the path starts afresh each frame, so the ball put
  // somewhere between frames never crosses a line on the way.
  std::vector<Vec3> path = std::move(path_);
  path_.clear();
  if (path.empty()) return false;
  path.push_back(now);
  // Wholly across: the centre a radius beyond the line.
  const float over = layout::kGoalLineZ + ball::kRadius;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Vec3 a = path[i], b = path[i + 1];
    for (const float sz : {1.0f, -1.0f}) {
      const float za = sz * a.z, zb = sz * b.z;
      if (!(za < over && zb >= over)) continue;
      const Vec3 c = a + (b - a) * ((over - za) / (zb - za));
      if (std::abs(c.x) >= layout::kGoalHalfWidth || c.y >= layout::kGoalHeight) continue;
      GameBasicInfo* hub = GameBasicInfo::Instance();
      // The +z goal is side 0's: team 1 scores there when it plays on side 1.
      Goal(sz > 0 ? (hub ? hub->Team1Side != 0 : false) : (hub ? hub->Team1Side == 0 : true));
      return true;
    }
  }
  return false;
}

void FootBallScript::AutoRelease() {
  Node* holder = direcScript->GetNode()->Root();
  PlayerScript* player = holder->GetComponent<PlayerScript>();
  if (!player) {
    if (!autoReleaseWarned)
      Log::Debug("Ball: '" + holder->name + "' holds a press past its time but has no PlayerScript to release it");
    autoReleaseWarned = true;
    return;
  }
  if (shootstatus)
    player->Kick();
  else
    player->Pass();
}

// ---- possession ----
void FootBallScript::ReadyToPlay() {
  SetKinematic(false);
  SetColliderOn(true);
  if (ball_rigidbody) ball_rigidbody->drag = 0.0f;
}

void FootBallScript::SetballToPlayer() {
  if (ball_rigidbody) ball_rigidbody->interpolate = false;
  GetNode()->SetLocalPosition(Vec3(0.0f));
  SetKinematic(true);
  hasOwner = true;
  Node* taker = GetNode()->Root();
  if (PlayerScript* p = taker->GetComponent<PlayerScript>())
    whichteam = p->Team;
  else
    Log::Debug("Ball taken by '" + taker->name + "', which has no PlayerScript: whichteam stays " +
               std::to_string(whichteam));
}

void FootBallScript::DEactivateBall(Node* fakeParent) {
  if (!fakeParent) {
    Log::Debug("DEactivateBall without a hand to put the ball in: ignored");
    return;
  }
  SetKinematic(true);
  SetColliderOn(false);
  GetNode()->SetParent(fakeParent, true);
  GetNode()->SetLocalPosition(Vec3(0.0f));
}

void FootBallScript::ResetBall() {
  GetNode()->SetPosition({0.0f, kRestHeight, 0.0f});
  SetKinematic(false);
}

// ---- charged strikes ----
bool FootBallScript::LookUpAim() {
  direcScript = GetNode()->Root()->GetComponent<DirectionSCript>();
  if (!direcScript) return false;
  direcScript->looktarget = direcScript->defaultlooktarget;
  return true;
}

void FootBallScript::PressDown(float power, float speed) {
  LookUpAim();
  shotpower = power;
  incSpeed = speed;
  uppower = 0.0f;
  upforce = 0.0f;
  maxtimtpress = 0.0f;
  shotpowerstatus = true;
  maxTimeStatus = true;
  autoReleaseWarned = false;
}

void FootBallScript::PassBallPressDown() { PressDown(kPassPower, kPassGrowth); }
void FootBallScript::ThrowInBallDown() { PressDown(kPassPower, kPassGrowth); }

void FootBallScript::ShootTheBallPressDown() {
  PlayClip(kClipShot);
  PressDown(kShotPower, kShotGrowth);
  shootstatus = true;
}

bool FootBallScript::HolderCanRelease() {
  Node* holder = GetNode()->Root();
  if (holder->GetComponent<DirectionSCript>()) return true;
  direcScript = nullptr;
  Log::Debug("Ball released by '" + holder->name + "', which has no DirectionSCript: the release is ignored");
  return false;
}

void FootBallScript::PassBallPressUp() {
  if (!maxTimeStatus || !HolderCanRelease()) return;
  shotpowerstatus = false;
  force = shotpower;
  ShootTheBall();
  maxTimeStatus = false;
  maxtimtpress = 0.0f;
}

void FootBallScript::ThrowInBallUp() {
  strikeKind = kStrikeThrowIn;
  PassBallPressUp();
  strikeKind = kStrikePass;
}

void FootBallScript::ShootTheBallPressUp() {
  if (!maxTimeStatus || !HolderCanRelease()) return;
  shotpowerstatus = false;
  shootstatus = false;
  maxtimtpress = 0.0f;
  maxTimeStatus = false;
  force = shotpower;
  upforce = uppower;
  LookUpAim();  // a shot always flies at the default aim point
  strikeKind = kStrikeShot;
  ShootTheBall();
  strikeKind = kStrikePass;
}

void FootBallScript::ShootTheBall() {
  direcScript = GetNode()->Root()->GetComponent<DirectionSCript>();  // while still held
  if (!direcScript) {
    Log::Debug("Ball struck while '" + GetNode()->Root()->name + "' holds it, which has no DirectionSCript: ignored");
    return;
  }
  const PlayerScript* striker = GetNode()->Root()->GetComponent<PlayerScript>();
  const int team = striker ? striker->Team : whichteam;
  Detach();
  SetKinematic(false);
  const Vec3 d = direcScript->dir() + Vec3(0.0f, upforce, 0.0f);
  HitBall(d);
  shotpower = 0.0f;
  uppower = 0.0f;
  hasOwner = false;
  onStrike.Raise(team, strikeKind);
}

void FootBallScript::HitBall(Vec3 direction) {
  if (!ball_rigidbody) {
    Log::Debug("Ball has no RigidBody: the strike is lost");
    return;
  }
  ball_rigidbody->interpolate = true;
  ball_rigidbody->AddForce(direction * force, ForceMode::Force);
  ball_rigidbody->AddTorque(direction * force, ForceMode::Force);
}

// ---- out of play ----
void FootBallScript::CheckSideLine(const Vec3& p) {
  StopClock();
  active = true;
  // Where it was seen, not snapped to the line; but never beyond where a footballer can
  // walk, or the taker could never reach it and the match would wait for ever.
  throwInPos = {std::clamp(p.x, -kReachX, kReachX), kRestHeight, std::clamp(p.z, -kReachZ, kReachZ)};
  placementPending = true;
  Detach();
  PlayClip(kClipStoppage);
  CancelPlacements();
  CallLater("ChangeBallTHrowPos", kPlacementDelay);
  RaiseBallOut(1);
}

void FootBallScript::CheckGoalLine(const Vec3& p) {
  StopClock();
  active = true;
  placementPending = true;
  Detach();
  PlayClip(kClipStoppage);

  const bool plusEnd = p.z > layout::kGoalLineZ - 1.0f;
  TeamSideCOUnt = plusEnd ? 0 : 1;
  corOrGoal = 0;
  whoseTeamres = 0;

  // Nobody touching it yet counts as team 2.
  const int last = OnTouch == match::kTeamA ? match::kTeamA : match::kTeamB;
  whoseTeamres = last == match::kTeamA ? match::kTeamB : match::kTeamA;

  int team1Side = 0, team2Side = 1;
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) {
    team1Side = hub->Team1Side;
    team2Side = hub->Team2Side;
  } else {
    Log::Debug("Ball out over a goal line with no match hub: team 1 taken on side 0, team 2 on side 1");
  }
  const bool lastOnSide1 = last == match::kTeamA ? team1Side != 0 : team2Side == 1;
  const bool ownEnd = lastOnSide1 ? !plusEnd : plusEnd;

  if (ownEnd) {
    corOrGoal = 1;
    const float sx = p.x >= 0.0f ? 1.0f : -1.0f;
    const float sz = plusEnd ? 1.0f : -1.0f;
    const float c = last == match::kTeamA ? layout::kCornerBallXAfterTeamA : layout::kCornerBallXAfterTeamB;
    throwInPos = {sx * c, kRestHeight, sz * layout::kCornerBallZ};
    playercornerpos = {sx * layout::kCornerTakerSpot.x, kRestHeight, sz * layout::kCornerTakerSpot.y};
  } else {
    corOrGoal = 2;
  }
  CancelPlacements();
  CallLater("ChangeBallKickPos", kPlacementDelay);
  RaiseBallOut(2);
}

void FootBallScript::CancelPlacements() {
  CancelCalls("ChangeBallTHrowPos");
  CancelCalls("ChangeBallKickPos");
}

void FootBallScript::RaiseBallOut(int status) {
  // A press still charging ends with the exit: released later, it would strike for the
  // footballer who had the ball, in the middle of the restart.
  shotpowerstatus = shootstatus = maxTimeStatus = false;
  maxtimtpress = 0.0f;
  if (updateOnBallOut.Count() == 0) {
    Log::Debug("Error in updateOnBallOut");
    return;
  }
  updateOnBallOut.Raise(OnTouch, status);
}

void FootBallScript::ChangeBallTHrowPos() {
  // Placed free of any footballer, even one that ran into it after it went out.
  placementPending = false;
  Detach();
  SetKinematic(true);
  SetColliderOn(false);
  GetNode()->SetPosition(throwInPos);
}

void FootBallScript::ChangeBallKickPos() {
  placementPending = false;
  Detach();
  SetKinematic(true);
  SetColliderOn(false);
  const float sz = TeamSideCOUnt == 1 ? -1.0f : 1.0f;
  if (corOrGoal == 2) {
    GetNode()->SetPosition({0.0f, kRestHeight, sz * layout::kGoalKickZ});
  } else {
    cornerhitpos = {0.0f, kRestHeight, sz * layout::kCornerAimZ};
    GetNode()->SetPosition(throwInPos);
  }
  // The camera comes down for corners on the +x side; ResetCam puts it back at the kick.
  if (corOrGoal == 1 && GetNode()->Position().x > 0.0f) SetCameraHeight(kCornerCameraHeight);
}

// ---- contacts and goals ----
void FootBallScript::OnTriggerEnter(Collider& other) {
  Node* n = other.GetNode();
  if (!n) return;
  if (!active) {
    if (PlayerScript* p = n->GetComponent<PlayerScript>()) OnTouch = p->Team;
  }
  if (n->name == "goal") {
    PlayClip(kClipGoal);
    PlayClip(kClipStoppage);
    if (ball_rigidbody) ball_rigidbody->drag = kNetDrag;
    if (controlmanager)
      controlmanager->StartCinematic();
    else
      Log::Debug("Ball in the net with no ControlManager: no cinematic view");
  }
}

void FootBallScript::Goal(bool teamAScores) {
  active = true;
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) {
    if (teamAScores) {
      hub->TeamAGoalCount += 1;
      hub->whoseTurn = match::kTeamB;
      hub->WhoCeleb = match::kTeamA;
    } else {
      hub->TeamBGoalCount += 1;
      hub->whoseTurn = match::kTeamA;
      hub->WhoCeleb = match::kTeamB;
    }
  } else {
    Log::Debug("Goal with no match hub: it is not counted");
  }
  // The counts are written first: the reset shows the score.
  if (controlmanager)
    controlmanager->ResetMatch();
  else
    Log::Debug("Goal with no ControlManager: the match is not reset");
  if (effectmanager)
    effectmanager->ShowGoalEffect(GetNode()->Position());
  else
    Log::Debug("Goal with no EffectManager: no goal effect");
  PlayClip(kClipGoal);
  PlayClip(kClipStoppage);
  if (controlmanager) controlmanager->StartCinematic();
}

// ---- match reset ----
void FootBallScript::ResetMatch() {
  // An exit's placement still pending would put the ball on a restart spot after the reset.
  CancelPlacements();
  placementPending = false;
  Detach();
  active = true;
  CallLater("DelayResetMatch", kResetDelay);
}

void FootBallScript::DelayResetMatch() {
  SetKinematic(true);
  SetColliderOn(false);
  Detach();
  GetNode()->SetPosition({0.0f, kRestHeight, 0.0f});
  corOrGoal = 0;
  whoseTeamres = 0;
  if (!controlmanager)
    Log::Debug("Ball reset with no ControlManager: half time taken as not done");
  else if (controlmanager->halfTimeDone)
    SetCameraHeight(kDefaultCameraHeight);
  hasOwner = false;
}

// ---- helpers ----
void FootBallScript::SetKinematic(bool on) {
  if (ball_rigidbody) ball_rigidbody->SetKinematic(on);
}

void FootBallScript::SetColliderOn(bool on) {
  if (ball_collider) ball_collider->SetEnabled(on);
}

void FootBallScript::Detach() {
  if (GetNode()->Parent()) GetNode()->SetParent(nullptr, true);
}

void FootBallScript::PlayClip(int clip) {
  if (soundmanager)
    soundmanager->PlayOnShot(clip);
  else
    Log::Debug("Ball has no SoundManager: clip " + std::to_string(clip) + " is not played");
}

void FootBallScript::StopClock() {
  if (controlmanager)
    controlmanager->updateTime = false;
  else
    Log::Debug("Ball out with no ControlManager: the clock is not stopped");
}

void FootBallScript::SetCameraHeight(float y) {
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (hub && hub->cam)
    hub->cam->offset.y = y;
  else
    Log::Debug("No match camera to set to height " + std::to_string(static_cast<int>(y)));
}
