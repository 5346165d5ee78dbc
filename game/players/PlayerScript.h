#pragma once
// One footballer: its state, its reactions to the match events, and each frame either
// user control or computer control. Ball actions live in PlayerBallActions.cpp.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Animator;
class CharacterController;
class ControlManager;
class FootBallScript;
class NavAgent;
class PlayerFollowFootball;
class PlayerLookAt;
class Slider;

class PlayerScript : public Component {
 public:
  enum PlayerState : int32_t {
    InitState = 0,
    AttackState = 1,
    DefendState = 2,
    ChaseBall = 3,
    ThrowinState = 4,
    CornerState = 5,
    GoalKickState = 6,
    OffsideState = 7,
    PenaltyState = 8,
  };

  PlayerScript();
  ~PlayerScript() override;

  // Movement.
  float FinalMoveSpeed = 10.0f;
  float FinalRunSpeed = 16.0f;
  float MoveSpeed = 0.0f;
  float TurnSpeed = 2.0f;
  float Gravity = 20.0f;
  float GravityEffect = 0.0f;
  Vec2 InputAxes{0.0f};
  float Angle = 0.0f;
  float GroundDistance = 0.0f;
  Quat TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Node* MainCamera = nullptr;
  CharacterController* playerCC = nullptr;
  ControlManager* controlmanager = nullptr;
  Animator* ballanim = nullptr;
  Animator* character_anim = nullptr;

  bool ballOwner = false;
  bool sprinting = false;
  bool kickrelease = false;
  bool passrelease = false;
  FootBallScript* footballscript = nullptr;
  Slider* powerSlider = nullptr;
  std::vector<Node*> TeamPlayer;
  float passdistance = 30.0f;
  bool inControl = false;
  NavAgent* navAgent = nullptr;
  bool prep_pass = false;
  bool prep_kick = false;
  Node* OppoGoalPost = nullptr;
  int playerType = 0;
  int playeID = 0;
  int Team = 1;
  PlayerLookAt* playerlook = nullptr;
  Node* towhomFollow = nullptr;
  PlayerFollowFootball* playerfollowfootball = nullptr;
  PlayerState playerstate = InitState;
  PlayerState laststate = InitState;
  int whoseThrowIn = 0;
  Node* myHand = nullptr;
  Node* ThrowInToWhom = nullptr;
  bool chase = false;
  float runningDifficulty = 16.0f;
  // The difficulty level's say over a computer footballer (1 for the user's side): its
  // delays before passing and shooting, and how far from goal it starts to shoot.
  float reactionScale = 1.0f;
  float shootRangeScale = 1.0f;
  bool celebration = false;
  bool IamREspGoalCOr = false;
  bool prep_thro_in = false;
  bool passreciever = false;
  bool firstcheck = false;
  bool forcePass = false, finalKick = false, allowPass = false, forPass = false, finKick = false;
  bool firstREach = false;
  bool Ithrowin = false;
  bool throwinReached = false;
  float value1 = 100.0f, value2 = 100.0f, value3 = 100.0f;
  float valueP1 = 100.0f, valueP2 = 100.0f, valueP3 = 240.0f, value4P = 100.0f, value5P = 240.0f, value6P = 100.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // State machine and match events.
  void ResetMatch();
  void ResetPlayerData();
  void ResetDelay();
  // Still waiting, after a reset, for the right to take the ball again.
  bool ResetPending() const { return IsCallPending("ResetDelay"); }
  void CelebrationOver();
  void SetGoalPost();
  Node* GoalPost(int team);
  void UpdateOnPlayerStateEvent(int tm, int nState);
  void UpdateOnBallOutEvent(int iTeam, int iStatus);
  void FirstPassedByPlayer();
  void LastState(PlayerState state) { laststate = state; }
  void IncontrolCall();
  void LossCOntrol();

  // User control and computer control, one frame each.
  void UserControlCode();
  void SprintDown();
  void SprintUp();
  void AIControlCode();

  // Ball actions.
  void GotBall();
  void PreparePass();
  void Preparekick();
  void PrepareThrowin();
  void Pass();
  void Kick();
  void ThrowIn();
  void LossBallhandling();
  void MakeBallActive();
  void GoforPass();
  void GoForKick();
  void GoForThowin();
  void CHangeStateDelay();
  void RecievePass();
  void ChangeStateIfDelay();
  bool returnCanpass();
  void FinalKickGo() { finalKick = true; }

  // User-control steps.
  void GetInput();
  void CalculateDirection();
  void Rotate();
  void ApplyGravity();
  bool IsGrounded();

  // The teammate the receiver search picks within `range`, or null.
  PlayerScript* ReceiverSearch(float range) const;
  // The team-mate whose place is the kick-off receiver's spot, if any.
  PlayerScript* KickOffReceiver() const;
  // The node the carried ball hangs from: second child of the root's first child.
  Node* BallHolder() const;
  bool HolderHoldsBall() const;
  // The ball lies in this footballer's hands, for his throw-in.
  bool HandHoldsBall() const;

 private:
  static constexpr float kStandingSpeed = 0.05f;  // agent speeds below this count as standing
  void UserGoalKickLineTest();
  void MoveUser();
  void SettleFacing(const Vec3& target);
  void GoTo(const Vec3& p);
  void FaceAtOnce(const Vec3& p);
  void TurnToward(const Vec3& p);
  void ShowGauge(bool shown);
  bool GaugeShown() const;
  void GrowGauge();
  void ResetAim();
  void AimAt(Node* target);
  void Release();
  void SetBallCollider(bool on);
  int MySide() const;
  float RefDistance(const Vec3& ref) const;
  bool OnSpot(const Vec3& spot) const;
  bool IsPresser() const;
  double heldSince_ = 0.0;  // when this footballer last took the ball
  bool hadBall_ = false;
  Vec3 ShotTarget() const;
  void HurryWhileStopped();
  bool hurrying_ = false;
  float speedBeforeHurry_ = 0.0f;
  void AttackPush(const Vec3& ref);
  void DefencePull(const Vec3& ref);
  void AIInit();
  void AIAttack();
  void AIDefend();
  void AIChase();
  void AIThrowin();
  void AICorner();
  void AIGoalKick();
  bool subscribed_ = false;
  bool preparing_ = false;  // a strike is being prepared (the gauge is up, drawn or not)
};
