// One frame of a computer-controlled footballer: formation place with the marker pushed
// up in attack and pulled back in defence, the chase, the carrier's pass and shot, and
// the walks of the restarts.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerScript.h"

namespace {
constexpr float kChaseStart = levers::kChaseStart;
constexpr float kChaseGiveUp = levers::kChaseGiveUp;
constexpr float kShootRange = levers::kShootRange;
constexpr float kAtMarker = 2.0f;
constexpr float kAtSpot = 1.0f;
constexpr float kHeldShortOfSpot = 2.0f;  // well inside the pickup zone's reach
constexpr float kPitchLength = 240.0f;
}  // namespace

bool PlayerScript::OnSpot(const Vec3& spot) const {
  // On the ground: a restart spot lies at the ball's height above the feet, and a taker the
  // crowd stops 0.6 short was more than 1 away in space and never took the restart. One
  // held standing a little farther off by the crowd is there too: the ball is within reach.
  Vec3 d = spot - GetNode()->Position();
  d.y = 0.0f;
  const float dist = glm::length(d);
  if (dist < kAtSpot) return true;
  const bool standing = navAgent && glm::length(navAgent->Velocity()) < kStandingSpeed;
  return standing && dist < kHeldShortOfSpot;
}

float PlayerScript::RefDistance(const Vec3& ref) const {
  if (!playerfollowfootball || !playerfollowfootball->goalpost) return 0.0f;
  return std::abs(ref.z - playerfollowfootball->goalpost->Position().z);
}

void PlayerScript::AttackPush(const Vec3& ref) {
  if (!playerfollowfootball) return;
  const float d = RefDistance(ref);
  playerfollowfootball->dynamicOffset = d * 100.0f / kPitchLength * playerfollowfootball->offset / 100.0f;
}

void PlayerScript::DefencePull(const Vec3& ref) {
  if (!playerfollowfootball) return;
  const float l = RefDistance(ref) * 100.0f / kPitchLength;
  playerfollowfootball->dynamicOffset = -((100.0f - l - l) / 100.0f * playerfollowfootball->offset);
}

void PlayerScript::HurryWhileStopped() {
  // With the clock stopped nobody dawdles: the takers run to the ball and the others to
  // their places, and the speed of open play comes back with it.
  if (!navAgent) return;
  const bool stopped = playerstate == InitState || playerstate == ThrowinState || playerstate == CornerState ||
                       playerstate == GoalKickState;
  if (stopped && !hurrying_) {
    hurrying_ = true;
    speedBeforeHurry_ = navAgent->speed;
    navAgent->SetSpeed(levers::kRestartRun);
  } else if (!stopped && hurrying_) {
    hurrying_ = false;
    navAgent->SetSpeed(speedBeforeHurry_);
  }
}

Vec3 PlayerScript::ShotTarget() const {
  // The goal's far side from its keeper, inside the post: running at the middle of the goal
  // put every shot into the keeper's hands.
  Vec3 aim = OppoGoalPost->Position();
  GameBasicInfo* hub = GameBasicInfo::Instance();
  const auto* keepers = hub ? (Team == match::kTeamA ? &hub->TeamBTrans : &hub->TeamATrans) : nullptr;
  const Node* keeper = keepers ? (*keepers)[match::kGoalkeeperId] : nullptr;
  const float side = keeper && keeper->Position().x > aim.x ? -1.0f : 1.0f;
  aim.x += side * levers::kShotInsidePost;
  return aim;
}

bool PlayerScript::IsPresser() const {
  GameBasicInfo* hub = GameBasicInfo::Instance();
  return hub && (hub->Presser(Team) == this || hub->Cover(Team) == this);
}

void PlayerScript::AIControlCode() {
  GrowGauge();
  if (navAgent && !navAgent->IsEnabled()) {
    navAgent->SetEnabled(true);
    chase = false;
  }
  if (!footballscript) return;
  // How long he has had it, from the first frame he has it, however he came to have it.
  if (ballOwner != hadBall_) {
    hadBall_ = ballOwner;
    heldSince_ = Time::Now();
  }
  HurryWhileStopped();
  switch (playerstate) {
    case InitState: AIInit(); break;
    case AttackState: AIAttack(); break;
    case DefendState: AIDefend(); break;
    case ChaseBall: AIChase(); break;
    case ThrowinState: AIThrowin(); break;
    case CornerState: AICorner(); break;
    case GoalKickState: AIGoalKick(); break;
    default: break;
  }
}

void PlayerScript::AIInit() {
  Node* root = GetNode();
  if (celebration) {
    GoTo(root->Position());
    if (navAgent) navAgent->updateRotation = true;
    return;
  }
  if (towhomFollow) GoTo(towhomFollow->Position());
  const Vec3 ball = footballscript->GetNode()->Position();
  SettleFacing(ball);
  if (ballOwner) {
    PreparePass();
    CallLater("Pass", 0.5f);
  }
  if (MoveSpeed == 0.0f && !firstREach) {
    firstREach = true;
    if (controlmanager) controlmanager->ALLReached();
  }
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (hub && Team == hub->whoseTurn && !firstcheck) {
    firstcheck = true;
    if (playerfollowfootball) {
      if (playerType == hub->returnPlayerTypeMS(Team)) playerfollowfootball->ChangeMyPosition(hub->firstTouchPos);
      if (playerType == hub->returnPlayerTypeRS(Team)) playerfollowfootball->ChangeMyPosition(layout::ReceiveFirstTouch(hub->recieveFirstTouch, MySide()));
    }
  }
}

void PlayerScript::AIAttack() {
  Node* root = GetNode();
  const Vec3 ball = footballscript->GetNode()->Position();
  AttackPush(ball);
  SprintDown();
  if (ballOwner) {
    const Vec3 me = root->Position();
    const float toMarker = towhomFollow ? glm::distance(me, towhomFollow->Position()) : 1e9f;
    const float toGoal = OppoGoalPost ? glm::distance(me, OppoGoalPost->Position()) : 1e9f;
    const float shootRange = kShootRange * shootRangeScale;
    const bool near = toMarker < kAtMarker || toGoal < shootRange;
    if (near && toGoal >= shootRange) {
      if (forPass) {
        forcePass = true;
        forPass = false;
      }
      if (OppoGoalPost) GoTo(OppoGoalPost->Position());
    } else if (near) {
      if (finKick) {
        finKick = false;
        CallLater("FinalKickGo", 1.0f * reactionScale);
        if (OppoGoalPost) GoTo(ShotTarget());
      }
    } else {
      if (towhomFollow) GoTo(towhomFollow->Position());
      if (returnCanpass() && allowPass) {
        allowPass = false;
        forcePass = false;
        PreparePass();
        CallLater("Pass", 1.2f * reactionScale);
      }
    }
    // Held too long with the run going nowhere: the first team-mate ahead gets it.
    if (!forcePass && !prep_pass && !prep_kick && !finalKick && Time::Now() - heldSince_ > levers::kCarrierPlaysOnAfter &&
        returnCanpass())
      forcePass = true;
    // Nobody ahead to take it either: he clears it upfield rather than carry it on alone.
    if (!forcePass && !prep_pass && !prep_kick && !finalKick && OppoGoalPost &&
        Time::Now() - heldSince_ > levers::kCarrierClearsAfter) {
      FaceAtOnce(OppoGoalPost->Position());
      finalKick = true;
    }
    if (forcePass) {
      allowPass = false;
      forcePass = false;
      PreparePass();
      CallLater("Pass", 1.2f * reactionScale);
    }
    if (finalKick) {
      finalKick = false;
      Preparekick();
      CallLater("Kick", Random::Range(0.3f, 1.0f) * reactionScale);
    }
  } else {
    if (towhomFollow) GoTo(towhomFollow->Position());
    SprintUp();
    if (!footballscript->hasOwner && ((glm::distance(root->Position(), ball) < kChaseStart && !passreciever) ||
                                      IsPresser())) {
      laststate = AttackState;
      playerstate = ChaseBall;
    }
  }
  SettleFacing(ball);
}

void PlayerScript::AIDefend() {
  const Vec3 ball = footballscript->GetNode()->Position();
  DefencePull(ball);
  if (towhomFollow) GoTo(towhomFollow->Position());
  SettleFacing(ball);
  if (glm::distance(GetNode()->Position(), ball) < kChaseStart || IsPresser()) {
    laststate = DefendState;
    playerstate = ChaseBall;
  }
}

void PlayerScript::AIChase() {
  // A chaser holding the ball plays it as a carrier: the chase has no pass and no shot, and
  // one left in it (its team's state changed again as it took the ball) kept it for good.
  if (ballOwner) {
    if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(Team, AttackState);
    if (playerstate == ChaseBall) playerstate = AttackState;
    return;
  }
  const Vec3 ball = footballscript->GetNode()->Position();
  if (towhomFollow && glm::distance(towhomFollow->Position(), ball) > kChaseGiveUp && !IsPresser()) {
    SprintUp();
    playerstate = laststate;
  }
  // One who closes down from afar jogs until the ball is within the chase distance.
  if (IsPresser() && glm::distance(GetNode()->Position(), ball) > kChaseStart)
    SprintUp();
  else
    SprintDown();
  GoTo(ball);
  if (navAgent) {
    navAgent->updateRotation = true;
    MoveSpeed = glm::length(navAgent->Velocity());
  }
}

void PlayerScript::AIThrowin() {
  FootBallScript& ball = *footballscript;
  const Vec3 spot = ball.throwInPos;
  if (Team != whoseThrowIn) {
    DefencePull(spot);
    if (towhomFollow) GoTo(towhomFollow->Position());
    SettleFacing(spot);
    return;
  }
  if (Ithrowin) {
    GoTo(spot);
    if (OnSpot(spot) && !throwinReached) {
      throwinReached = true;
      ball.ReadyToPlay();
    }
    SettleFacing(ThrowInToWhom ? ThrowInToWhom->Position() : spot);
    return;
  }
  AttackPush(spot);
  if (towhomFollow) GoTo(towhomFollow->Position());
  SettleFacing(spot);
}

void PlayerScript::AICorner() {
  FootBallScript& ball = *footballscript;
  const Vec3 spot = ball.throwInPos;
  auto corner = [this, &spot](bool attacking) {
    if (!playerfollowfootball) return;
    const float d = RefDistance(spot);
    const float o = playerfollowfootball->offset;
    playerfollowfootball->dynamicOffset =
        attacking ? o * (d * value1 / value2) / value3
                  : -(o * ((valueP1 - d * valueP2 / valueP3 - d * value4P / value5P) / value6P));
  };
  if (Team != ball.whoseTeamres) {
    corner(false);
    if (towhomFollow) GoTo(towhomFollow->Position());
    SettleFacing(spot);
    return;
  }
  if (Ithrowin) {
    GoTo(ball.playercornerpos);
    if (OnSpot(ball.playercornerpos) && !throwinReached) {
      throwinReached = true;
      ball.ReadyToPlay();
    }
    SettleFacing(ball.cornerhitpos);
    return;
  }
  corner(true);
  if (towhomFollow) GoTo(towhomFollow->Position());
  SettleFacing(spot);
}

void PlayerScript::AIGoalKick() {
  FootBallScript& ball = *footballscript;
  const Vec3 ballPos = ball.GetNode()->Position();
  if (playeID == match::kGoalkeeperId && IamREspGoalCOr) {
    const int side = MySide();
    const Vec3 target = side != 0 ? Vec3(0, 0, -90) : Vec3(0, 0, 90);
    const float z = GetNode()->Position().z;
    // As for the user: only once the goal-kick ball is in play, or it would stay placed.
    if (!ball.active && ((side != 0 && z > -90.0f) || (side == 0 && z < 90.0f))) {
      if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(Team, AttackState);
    }
    GoTo(target);
    // Only the designated taker makes the ball live: before the hub's choice the ball may
    // not be placed yet, and only the taker may pick it up during a goal kick.
    if (Ithrowin && OnSpot(ballPos) && !throwinReached) {
      throwinReached = true;
      ball.ReadyToPlay();
    }
  } else {
    if (playerfollowfootball) playerfollowfootball->dynamicOffset = 0.0f;
    if (towhomFollow) GoTo(towhomFollow->Position());
  }
  MoveSpeed = navAgent ? glm::length(navAgent->Velocity()) : 0.0f;
  if (MoveSpeed < kStandingSpeed) {
    MoveSpeed = 0.0f;
    TurnToward(ballPos);
  }
}
