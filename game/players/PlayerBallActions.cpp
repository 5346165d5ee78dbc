// What a footballer does with the ball: taking it, passing, shooting and throwing in,
// each as a prepare half and a release half with the strike 0.3 s after the release.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/DirectionSCript.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerLookAt.h"
#include "game/players/PlayerScript.h"

// Picks the teammate ahead and within range who stands closest to the facing direction, or null.
// The angle is measured against the vector from mate to self, so a mate 10 degrees off gives 170
// and key 80, while one 60 degrees off gives 120 and key 30; the larger key wins.
PlayerScript* PlayerScript::ReceiverSearch(float range) const {
  const Node* root = GetNode();
  const Vec3 me = root->Position();
  const Vec3 forward = root->Forward();
  float best = -1.0f;
  PlayerScript* pick = nullptr;
  for (Node* mate : TeamPlayer) {
    if (!mate) continue;
    const Vec3 p = mate->Position();
    if (root->InverseTransformPoint(p).z <= 0.0f) continue;  // only ahead
    if (glm::distance(me, p) >= range) continue;
    const float key = std::fmod(math::Angle(forward, me - p), 90.0f);
    if (key < 20.0f) continue;  // more than 70 degrees off, or dead ahead
    if (key > best) {
      best = key;
      pick = mate->GetComponent<PlayerScript>();
    }
  }
  return best > 0.0f ? pick : nullptr;
}

PlayerScript* PlayerScript::KickOffReceiver() const {
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return nullptr;
  const int type = hub->returnPlayerTypeRS(Team);
  for (Node* mate : TeamPlayer) {
    PlayerScript* p = mate ? mate->GetComponent<PlayerScript>() : nullptr;
    if (p && p != this && p->playerType == type) return p;
  }
  return nullptr;
}

// Asks with a fixed range of 50. GoforPass searches again with passdistance at the strike, so it
// may find another mate or none.
bool PlayerScript::returnCanpass() { return ReceiverSearch(50.0f) != nullptr; }

void PlayerScript::ResetAim() {
  if (auto* d = GetNode()->GetComponent<DirectionSCript>()) d->ResetLook();
}

void PlayerScript::AimAt(Node* target) {
  if (auto* d = GetNode()->GetComponent<DirectionSCript>()) d->looktarget = target;
}

void PlayerScript::SetBallCollider(bool on) {
  if (!footballscript) return;
  if (auto* c = footballscript->GetNode()->GetComponent<SphereCollider>()) c->SetEnabled(on);
}

// ---- taking the ball ----
void PlayerScript::GotBall() {
  // These one-shot flags are re-armed for each possession; AIAttack clears them as it schedules a
  // pass or a shot.
  finKick = true;
  forcePass = false;
  finalKick = false;
  allowPass = true;
  forPass = true;
  SprintUp();
  chase = false;
  if (controlmanager) controlmanager->ChangeCurrPlayer(this);
  ballOwner = true;
  if (playerlook) playerlook->IkActive = false;
  if (controlmanager) {
    if (!controlmanager->firstpass) {
      if (controlmanager->passbutton_obj) controlmanager->passbutton_obj->SetActive(true);
    } else if (Team == match::kTeamA) {
      controlmanager->AttackModeUI();
    } else {
      controlmanager->DefendModeUI();
    }
  }
  GameBasicInfo* hub = GameBasicInfo::Instance();
  // Delay before CHangeStateDelay, set by the branches below to fit the restart they schedule; 0
  // when nothing is scheduled.
  float t = 0.0f;
  if (playerstate == ThrowinState) {
    if (Team == match::kTeamB) {
      if (HolderHoldsBall() && footballscript) {
        // The ball has to hang from myHand from here on: PrepareThrowin and ThrowIn both refuse to
        // act otherwise.
        footballscript->DEactivateBall(myHand);
        CallLater("PrepareThrowin", 0.5f);
        CallLater("ThrowIn", 1.0f);
        t = 1.2f;
      } else {
        Log::Debug("THere is no ball");
        t = 0.0f;
      }
    } else {
      if (footballscript) footballscript->DEactivateBall(myHand);
      if (ThrowInToWhom) FaceAtOnce(ThrowInToWhom->Position());
      if (controlmanager) controlmanager->ThrowinMode();
    }
  }
  if (playerstate == GoalKickState) {
    if (Team == match::kTeamB) {
      Ithrowin = false;
      if (OppoGoalPost) FaceAtOnce(OppoGoalPost->Position());
      if (footballscript) footballscript->active = false;
      const float r = Random::Range(1.2f, 2.0f);
      CallLater("PreparePass", 1.0f);
      CallLater("Pass", r);
      SetBallCollider(true);
      // The strike comes 0.3 s after Pass, so the state change waits just past it: with r = 1.5
      // the ball is struck at 1.8 and the change runs at 1.85.
      t = r + 0.35f;
    } else {
      if (footballscript) footballscript->active = false;
      if (OppoGoalPost) FaceAtOnce(OppoGoalPost->Position());
    }
  } else if (playeID == match::kGoalkeeperId) {
    // A goalkeeper's catch in open play stops the clock; GoforPass starts it again at the strike.
    if (controlmanager) controlmanager->updateTime = false;
    // Set before the state change because AIGoalKick walks the goalkeeper forward only with this
    // flag; without it he would head for his marker.
    IamREspGoalCOr = true;
    Ithrowin = false;
    if (hub) hub->PlayerStateChange(Team, GoalKickState);
    if (OppoGoalPost) FaceAtOnce(OppoGoalPost->Position());
    const float r = Random::Range(2.2f, 3.0f);
    CallLater("PreparePass", 2.0f);
    CallLater("Pass", r);
    SetBallCollider(true);
    if (footballscript) footballscript->active = false;
    t = r + 0.35f;
    if (Team == match::kTeamB && hub) hub->LostControl();
  }
  if (playerstate == CornerState && footballscript) {
    FaceAtOnce(footballscript->cornerhitpos);
    if (Team == match::kTeamB) {
      CallLater("Preparekick", 0.5f);
      CallLater("Kick", 1.0f);
      t = 1.2f;
    } else if (controlmanager) {
      controlmanager->CornerMode();
    }
  }
  if (Team == match::kTeamB && controlmanager) controlmanager->SelectCLoseOnAuto();
  // The awaited pass has arrived, so the marker is unpinned now. The 2 s fallback is cancelled
  // too, or it could release a later pin too early.
  if (passreciever) {
    passreciever = false;
    CancelCalls("ChangeStateIfDelay");
    if (playerfollowfootball) playerfollowfootball->ChangeState();
  }
  CallLater("CHangeStateDelay", t);
}

void PlayerScript::CHangeStateDelay() {
  IamREspGoalCOr = false;
  Ithrowin = false;
  // The kick-off and the restarts keep their state here; their own strike or MakeBallActive moves
  // the team on to the attack.
  if (playerstate == InitState || playerstate == ThrowinState || playerstate == CornerState ||
      playerstate == GoalKickState)
    return;
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(Team, AttackState);
}

// ---- pass ----
void PlayerScript::PreparePass() {
  if (!HolderHoldsBall()) return;
  // The search reaches farther the longer this pass is held, not for every gauge shown since
  // the last pass: grown by shots and dropped passes it reached the own keeper from the
  // halfway line, and the ball ran past him into the net.
  passdistance = 30.0f;
  prep_pass = true;
  ShowGauge(true);
  if (auto* ball = BallHolder()->GetChild(0)->GetComponent<FootBallScript>()) ball->PassBallPressDown();
}

// Release half of a pass: starts the animation and schedules the loss of control at 0.2 s and the
// strike at 0.3 s. A computer player with no mate in sight drops the prepared pass instead.
void PlayerScript::Pass() {
  if (!prep_pass) {
    ShowGauge(false);
    return;
  }
  if (playerstate == GoalKickState) SetBallCollider(true);
  // A kick-off, a goal kick and a goalkeeper's clearance are always played, with or without
  // a receiver in sight: waiting for one would hold the match for good.
  if (inControl || playerstate == InitState || playerstate == GoalKickState || returnCanpass()) {
    if (character_anim) character_anim->Play("SoccerPass");
    CallLater("LossBallhandling", 0.2f);
    CallLater("GoforPass", 0.3f);
    passrelease = true;
  } else {
    prep_pass = false;
  }
}

void PlayerScript::GoforPass() {
  if (!prep_pass) {
    ShowGauge(false);
    return;
  }
  throwinReached = false;
  ResetAim();
  // The computer's kick-off goes to the footballer meant to receive it behind the line: to
  // whoever stood in the taker's way, it often went to one within reach of the opponents.
  // The user's goes where he aims it, or to that footballer when nobody is in reach there:
  // a short tap used to send it along the halfway line to the touchline.
  const bool kickOff = playerstate == InitState;
  PlayerScript* receiver = kickOff && !inControl ? KickOffReceiver() : nullptr;
  if (!receiver) receiver = ReceiverSearch(passdistance);
  if (!receiver && kickOff && inControl) receiver = KickOffReceiver();
  if (receiver) {
    AimAt(receiver->GetNode());
    receiver->RecievePass();
  } else {
    ResetAim();
  }
  ShowGauge(false);
  if (HolderHoldsBall()) {
    // A keeper clears upfield whatever he faced: one walking back to his line struck his
    // clearance into his own net.
    if ((playerstate == GoalKickState || playeID == match::kGoalkeeperId) && OppoGoalPost)
      FaceAtOnce(OppoGoalPost->Position());
    if (footballscript) footballscript->active = false;
    if (auto* ball = BallHolder()->GetChild(0)->GetComponent<FootBallScript>()) ball->PassBallPressUp();
    passdistance = 30.0f;
    if (controlmanager) controlmanager->updateTime = true;
    GameBasicInfo* hub = GameBasicInfo::Instance();
    if (hub && !hub->firstPass) hub->UpdateOnFirstPassByPlayer();
  }
  if (playerstate == GoalKickState) {
    if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(Team, AttackState);
  }
  prep_pass = false;
}

// ---- shot ----
void PlayerScript::Preparekick() {
  // Set even without the ball, unlike prep_pass: Kick then still plays its animation, and
  // GoForKick finds nothing to strike.
  prep_kick = true;
  ShowGauge(true);
  if (HolderHoldsBall()) {
    if (auto* ball = BallHolder()->GetChild(0)->GetComponent<FootBallScript>()) ball->ShootTheBallPressDown();
  }
}

void PlayerScript::Kick() {
  if (!prep_kick) {
    ShowGauge(false);
    return;
  }
  if (playerstate == CornerState) {
    // Due at the same delay as the strike. If the ball is still in the taker's holder then,
    // MakeBallActive counts it as held and gives the attack to his team.
    CallLater("MakeBallActive", 0.3f);
    if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->ResetCam();
  }
  SetBallCollider(true);
  if (character_anim) character_anim->Play("kick");
  CallLater("LossBallhandling", 0.2f);
  CallLater("GoForKick", 0.3f);
  kickrelease = true;
}

void PlayerScript::GoForKick() {
  if (!prep_kick) {
    ShowGauge(false);
    return;
  }
  ResetAim();
  ShowGauge(false);
  // The shot and the clock need the ball still at his feet; the flags and the goal-kick state are
  // cleared either way.
  if (HolderHoldsBall()) {
    if (footballscript) footballscript->active = false;
    if (playerstate == GoalKickState && OppoGoalPost) FaceAtOnce(OppoGoalPost->Position());
    if (auto* ball = BallHolder()->GetChild(0)->GetComponent<FootBallScript>()) ball->ShootTheBallPressUp();
    if (controlmanager) controlmanager->updateTime = true;
  }
  throwinReached = false;
  if (playerstate == GoalKickState) {
    if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(Team, AttackState);
  }
  prep_kick = false;
}

// ---- throw-in ----
bool PlayerScript::HandHoldsBall() const {
  return myHand && footballscript && footballscript->GetNode()->Parent() == myHand;
}

void PlayerScript::PrepareThrowin() {
  // Only with the ball in the hands: a press at any other moment (the button still on
  // show after the throw, a press across half time) would strike the ball later from
  // whoever has it then, at his feet, and restart the clock.
  if (!HandHoldsBall() || IsCallPending("GoForThowin")) return;
  passdistance = 30.0f;
  prep_thro_in = true;
  ShowGauge(true);
  if (footballscript) footballscript->ThrowInBallDown();
}

// Loss of control, strike and the end of the restart follow at 0.2, 0.3 and 0.7 s. For the
// computer, which calls this 1.0 s after taking the ball, the strike falls at 1.3 and the restart
// ends at 1.7.
void PlayerScript::ThrowIn() {
  if (!prep_thro_in || !HandHoldsBall() || IsCallPending("GoForThowin")) return;
  if (character_anim) character_anim->Play("throwin");
  CallLater("LossBallhandling", 0.2f);
  CallLater("GoForThowin", 0.3f);
  CallLater("MakeBallActive", 0.7f);
  if (controlmanager) controlmanager->updateTime = true;
}

void PlayerScript::GoForThowin() {
  // Checked again because the ball may have left the hand since ThrowIn; clearing prep_thro_in
  // keeps the stale preparation from serving a later throw.
  if (!prep_thro_in || !HandHoldsBall()) {
    prep_thro_in = false;
    ShowGauge(false);
    return;
  }
  ResetAim();
  // The chosen target is told to wait even if the search below, which goes by facing, aims at
  // another mate; then both are pinned.
  if (ThrowInToWhom) {
    if (auto* p = ThrowInToWhom->GetComponent<PlayerScript>()) p->RecievePass();
  }
  ShowGauge(false);
  if (PlayerScript* receiver = ReceiverSearch(passdistance)) {
    AimAt(receiver->GetNode());
    receiver->RecievePass();
  } else {
    ResetAim();
  }
  if (footballscript) footballscript->ThrowInBallUp();
  prep_thro_in = false;
  // The ball has left the hands: nothing more to throw.
  if (Team == match::kTeamA && controlmanager) controlmanager->ThrowInTaken();
}

// ---- receiving and restarting ----
void PlayerScript::RecievePass() {
  passreciever = true;
  if (playerfollowfootball) playerfollowfootball->ChangeMyPosition(GetNode()->Position());
  CallLater("ChangeStateIfDelay", 2.0f);
}

void PlayerScript::ChangeStateIfDelay() {
  if (playerfollowfootball) playerfollowfootball->ChangeState();
}

void PlayerScript::MakeBallActive() {
  Ithrowin = false;
  throwinReached = false;
  // The restart is over, but someone may have taken the ball since the throw or the corner
  // kick: a held ball stays held, and the attack is that of the team that has it.
  int attacking = Team;
  if (footballscript) {
    // A parent means somebody holds the ball. If team 1 throws and team 2 catches it before this
    // runs, the holder's root is a team 2 footballer and team 2 gets the attack.
    Node* holder = footballscript->GetNode()->Parent();
    if (!holder)
      footballscript->ReadyToPlay();
    else if (const PlayerScript* p = holder->Root()->GetComponent<PlayerScript>())
      attacking = p->Team;
    footballscript->active = false;
    // Ends the narrowed formation that the markers keep while this is 1.
    footballscript->corOrGoal = 0;
  }
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) hub->PlayerStateChange(attacking, AttackState);
}

// Runs 0.1 s before the strike and gives up control only: the ball stays parented to him, which is
// what the strike's own check needs.
void PlayerScript::LossBallhandling() {
  if (ballanim) ballanim->SetInteger("speed", 0);
  ballOwner = false;
  if (playerlook) playerlook->IkActive = true;
  ShowGauge(false);
  chase = false;
}
