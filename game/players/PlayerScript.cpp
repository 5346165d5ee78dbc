#include "game/players/PlayerScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Widgets.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerChildScript.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerLookAt.h"

PlayerScript::PlayerScript() {
  // Steps that run later by name.
  Callable("ResetDelay", &PlayerScript::ResetDelay);
  Callable("CelebrationOver", &PlayerScript::CelebrationOver);
  Callable("LossBallhandling", &PlayerScript::LossBallhandling);
  Callable("MakeBallActive", &PlayerScript::MakeBallActive);
  Callable("GoforPass", &PlayerScript::GoforPass);
  Callable("GoForKick", &PlayerScript::GoForKick);
  Callable("GoForThowin", &PlayerScript::GoForThowin);
  Callable("CHangeStateDelay", &PlayerScript::CHangeStateDelay);
  Callable("ChangeStateIfDelay", &PlayerScript::ChangeStateIfDelay);
  Callable("PreparePass", &PlayerScript::PreparePass);
  Callable("Preparekick", &PlayerScript::Preparekick);
  Callable("PrepareThrowin", &PlayerScript::PrepareThrowin);
  Callable("Pass", &PlayerScript::Pass);
  Callable("Kick", &PlayerScript::Kick);
  Callable("ThrowIn", &PlayerScript::ThrowIn);
  Callable("FinalKickGo", &PlayerScript::FinalKickGo);
}

PlayerScript::~PlayerScript() = default;

Node* PlayerScript::BallHolder() const {
  Node* root = GetNode();
  if (!root || root->ChildCount() < 1) return nullptr;
  Node* first = root->GetChild(0);
  return first && first->ChildCount() >= 2 ? first->GetChild(1) : nullptr;
}

bool PlayerScript::HolderHoldsBall() const {
  const Node* h = BallHolder();
  return h && h->ChildCount() > 0;
}

void PlayerScript::OnCreate() {
  Node* root = GetNode();
  navAgent = root->GetComponent<NavAgent>();
  if (Node* cm = Node::Find("ControlManager")) controlmanager = cm->GetComponent<ControlManager>();
  if (!controlmanager) Log::Debug("Footballer '" + root->name + "' found no ControlManager");
  if (Node* h = BallHolder()) ballanim = h->GetComponent<Animator>();
  if (root->ChildCount() >= 2) {
    Node* model = root->GetChild(1);
    character_anim = model->GetComponent<Animator>();
    playerlook = model->GetComponent<PlayerLookAt>();
  }
  if (!BallHolder()) Log::Debug("Footballer '" + root->name + "' has no ball holder");
}

void PlayerScript::OnStart() {
  GameBasicInfo::updateOnFirstPass.Add(this, &PlayerScript::FirstPassedByPlayer);
  GameBasicInfo::UpdateOnPlayerState.Add(this, &PlayerScript::UpdateOnPlayerStateEvent);
  FootBallScript::updateOnBallOut.Add(this, &PlayerScript::UpdateOnBallOutEvent);
  GameBasicInfo::UpdateOnMatchReset.Add(this, &PlayerScript::ResetMatch);
  subscribed_ = true;
  Node* root = GetNode();
  playerCC = root->GetComponent<CharacterController>();
  if (auto* child = root->GetComponentInChildren<PlayerChildScript>(true)) child->canTake = true;
  GroundDistance = root->Position().y;
  if (Node* cam = Node::FindWithTag("MainCamera"))
    MainCamera = cam;
  else if (Node* byName = Node::Find("Main Camera"))
    MainCamera = byName;
  if (GameBasicInfo* hub = GameBasicInfo::Instance())
    playerType = hub->GetPlayerType(Team, playeID);
  else
    Log::Debug("Footballer '" + root->name + "' found no match hub");
  SetGoalPost();
}

void PlayerScript::OnDestroy() {
  if (!subscribed_) return;
  GameBasicInfo::updateOnFirstPass.Remove(this, &PlayerScript::FirstPassedByPlayer);
  GameBasicInfo::UpdateOnPlayerState.Remove(this, &PlayerScript::UpdateOnPlayerStateEvent);
  FootBallScript::updateOnBallOut.Remove(this, &PlayerScript::UpdateOnBallOutEvent);
  GameBasicInfo::UpdateOnMatchReset.Remove(this, &PlayerScript::ResetMatch);
}

void PlayerScript::OnUpdate() {
  if (!HolderHoldsBall()) {
    ballOwner = false;
  } else if (ballOwner && ballanim) {
    ballanim->SetInteger("speed", static_cast<int>(MoveSpeed));
  }
  if (character_anim) character_anim->SetFloat("MovementSpeed", MoveSpeed);
  if (inControl)
    UserControlCode();
  else
    AIControlCode();
}

// ---- sides and goals ----
int PlayerScript::MySide() const {
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return 0;
  return Team == match::kTeamA ? hub->Team1Side : hub->Team2Side;
}

Node* PlayerScript::GoalPost(int team) {
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return nullptr;
  const int side = team == match::kTeamA ? hub->Team1Side : hub->Team2Side;
  return side != 0 ? hub->goalpostB : hub->goalpostA;
}

void PlayerScript::SetGoalPost() {
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return;
  towhomFollow = MySide() != 0 ? hub->returnTowhomfollowB(playerType) : hub->returnTowhomfollowA(playerType);
  playerfollowfootball = towhomFollow ? towhomFollow->GetComponent<PlayerFollowFootball>() : nullptr;
  OppoGoalPost = GoalPost(match::OtherTeam(Team));
}

// ---- match events ----
void PlayerScript::UpdateOnPlayerStateEvent(int tm, int nState) {
  if (nState == GoalKickState) {
    playerstate = GoalKickState;
  } else if (tm == Team) {
    laststate = playerstate;
    playerstate = static_cast<PlayerState>(nState);
  } else if (nState == AttackState) {
    laststate = playerstate;
    playerstate = DefendState;
  }
  if (Team == match::kTeamA && controlmanager && !controlmanager->currPlayer) {
    controlmanager->currPlayer = this;
    controlmanager->SelectcloseOne();
  }
}

void PlayerScript::Release() {
  if (!ballOwner && !inControl) return;
  LossBallhandling();
  ResetPlayerData();
  if (Team == match::kTeamA) {
    inControl = false;
    if (controlmanager) controlmanager->currPlayer = nullptr;
  }
}

void PlayerScript::UpdateOnBallOutEvent(int iTeam, int iStatus) {
  // A new restart begins: the last one may have ended without a strike that clears this
  // (a goalkeeper walking the ball out), and a stale value would stop the taker for good.
  if (iStatus == 1 || iStatus == 2) {
    throwinReached = false;
    // A state change scheduled by the last possession (a keeper's catch) would clear the
    // restart's flags after the hub has set them, and the taker would never move.
    CancelCalls("CHangeStateDelay");
    // So would the late steps of the last possession's strikes and restarts: a throw-in's or
    // corner's step made the ball live again outside the pitch, raising a second exit whose
    // placement laid the ball dead under a taker who had already reached it, and a press
    // released late turned into a corner kick nobody took.
    for (const char* step : {"PreparePass", "Pass", "GoforPass", "Preparekick", "Kick", "GoForKick", "FinalKickGo",
                             "LossBallhandling", "PrepareThrowin", "ThrowIn", "GoForThowin", "MakeBallActive"})
      CancelCalls(step);
    prep_pass = prep_kick = prep_thro_in = false;
    // The hub names the new taker; one from the last restart must not take this one too.
    Ithrowin = false;
  }
  if (iStatus == 1) {
    Release();
    // The team the hub gives the throw to: an exit nobody touched goes to team 2.
    whoseThrowIn = match::ThrowInTeam(iTeam);
    laststate = playerstate;
    playerstate = ThrowinState;
  } else if (iStatus == 2) {
    Release();
    const int cor = footballscript ? footballscript->corOrGoal : 0;
    const int res = footballscript ? footballscript->whoseTeamres : 0;
    if (cor == 1) {
      IamREspGoalCOr = Team == res;
      playerstate = CornerState;
    } else {
      IamREspGoalCOr = cor == 2 && Team == res;
      if (playerfollowfootball) playerfollowfootball->ChangeState();
      playerstate = GoalKickState;
    }
    laststate = DefendState;
  }
}

void PlayerScript::FirstPassedByPlayer() {
  if (!passreciever && playerfollowfootball) playerfollowfootball->ChangeState();
  playerstate = footballscript && Team == footballscript->whichteam ? AttackState : DefendState;
  laststate = InitState;
  if (controlmanager) controlmanager->updateTime = true;
}

void PlayerScript::ResetMatch() {
  // Steps of a restart or strike still pending from before the reset (a throw-in's
  // MakeBallActive, say) would make the ball live again at the centre and leave the
  // kick-off waiting for ever.
  CancelCalls();
  ResetPlayerData();
  firstcheck = false;
  firstREach = true;
  // A restart that was under way ends here: its taker's flags must not outlive the reset.
  Ithrowin = false;
  IamREspGoalCOr = false;
  throwinReached = false;
  SetGoalPost();
  chase = false;
  if (auto* child = GetNode()->GetComponentInChildren<PlayerChildScript>(true)) child->canTake = false;
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  if (hub && Team == hub->WhoCeleb) {
    celebration = true;
    if (character_anim) {
      character_anim->SetFloat("whichCeleb", static_cast<float>(Random::Range(0, 3)));
      character_anim->SetBool("Celebration", true);
    }
    CallLater("CelebrationOver", levers::kCelebration);
  }
  playerstate = InitState;
  CallLater("ResetDelay", levers::kBackInPlayAfterReset);
}

void PlayerScript::ResetDelay() {
  firstREach = false;
  if (auto* child = GetNode()->GetComponentInChildren<PlayerChildScript>(true)) child->canTake = true;
}

void PlayerScript::CelebrationOver() {
  celebration = false;
  if (character_anim) character_anim->SetBool("Celebration", false);
}

void PlayerScript::ResetPlayerData() {
  if (powerSlider) powerSlider->SetValue(0.0f);
  ShowGauge(false);
  inControl = false;
  if (navAgent) navAgent->SetEnabled(true);
  prep_pass = false;
  prep_kick = false;
  prep_thro_in = false;
}

void PlayerScript::IncontrolCall() {
  CancelCalls();
  inControl = true;
  if (navAgent) navAgent->SetEnabled(false);
  if (playerlook) playerlook->IkActive = true;
}

void PlayerScript::LossCOntrol() {
  if (playeID == match::kGoalkeeperId) return;
  ResetPlayerData();
  inControl = false;
  if (controlmanager) controlmanager->currPlayer = nullptr;
}

// ---- shared helpers ----
void PlayerScript::ShowGauge(bool shown) {
  preparing_ = shown;
  if (powerSlider && powerSlider->GetNode()) powerSlider->GetNode()->SetActive(shown);
}

bool PlayerScript::GaugeShown() const {
  return powerSlider && powerSlider->GetNode() && powerSlider->GetNode()->ActiveInHierarchy();
}

void PlayerScript::GrowGauge() {
  // The computer's footballers have no gauge on show, but their strikes are prepared and
  // grow the same: with the pass range stuck at 30 they passed to mates the search (50)
  // had seen and found nobody.
  if (!(powerSlider ? GaugeShown() : preparing_)) return;
  if (powerSlider && footballscript) powerSlider->SetValue(footballscript->maxtimtpress);
  passdistance += 30.0f * Time::Delta();
}

void PlayerScript::GoTo(const Vec3& p) {
  if (navAgent && navAgent->IsActiveAndEnabled()) navAgent->SetDestination(p);
}

void PlayerScript::TurnToward(const Vec3& p) {
  Node* root = GetNode();
  Vec3 d = p - root->Position();
  d.y = 0.0f;
  if (glm::length(d) < 1e-5f) return;
  root->SetRotation(glm::slerp(root->Rotation(), math::LookRotation(d), math::Clamp(TurnSpeed * Time::Delta(), 0, 1)));
}

void PlayerScript::FaceAtOnce(const Vec3& p) {
  // Turned about the vertical only, so the footballer stays upright whatever the height of p.
  Node* root = GetNode();
  Vec3 d = p - root->Position();
  d.y = 0.0f;
  if (glm::length(d) < 1e-5f) return;
  root->SetRotation(math::LookRotation(d));
}

void PlayerScript::SettleFacing(const Vec3& target) {
  MoveSpeed = navAgent ? glm::length(navAgent->Velocity()) : 0.0f;
  if (MoveSpeed < kStandingSpeed) {
    MoveSpeed = 0.0f;
    TurnToward(target);
  }
}
