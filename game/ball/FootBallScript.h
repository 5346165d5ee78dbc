#pragma once
// The ball: possession, charged strikes, exits over the lines and goals.
//
// Physical states: placed (no parent, kinematic, collider off), free (no parent, dynamic,
// collider on), held (child of a ball holder, kinematic, collider on) and in hand (child of
// a thrower's hand, kinematic, collider off).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class ControlManager;
class DirectionSCript;
class EffectManager;
class RigidBody;
class SoundManager;
class SphereCollider;

class FootBallScript : public Component {
 public:
  using OnBallOutState = Event<int, int>;
  // Raised with (team that touched the ball last, 1 side line / 2 goal line).
  static inline OnBallOutState updateOnBallOut;
  // For match observers (statistics, bots): (striker's team, kind) after every strike.
  static constexpr int kStrikePass = 1, kStrikeShot = 2, kStrikeThrowIn = 3;
  static inline Event<int, int> onStrike;

  FootBallScript();

  float force = 0.0f;                     // force of the next strike
  float upforce = 0.0f;                   // lift added to the aim of the next strike
  DirectionSCript* direcScript = nullptr; // aim of the holder, looked up at presses and strikes
  float maxtimtpress = 0.0f;              // seconds of the current press
  float incSpeed = 500.0f;                // growth of the charge per second
  int whichteam = 0;                      // team of the last owner
  bool hasOwner = false;
  int OnTouch = 0;                        // team that touched the ball last in play
  Vec3 throwInPos{0.0f};                  // restart spot
  ControlManager* controlmanager = nullptr;
  Vec3 cornerhitpos{0.0f};
  Vec3 playercornerpos{0.0f};
  bool active = false;
  // Out of play and not yet on its restart spot; no footballer may take it meanwhile.
  bool placementPending = false;
  // The farthest a restart spot may lie from the centre: inside the walkable area.
  static constexpr float kReachX = 78.0f, kReachZ = 128.0f;                    // play is stopped
  int TeamSideCOUnt = 0;                  // end of the last goal-line exit: 0 +z, 1 -z
  int corOrGoal = 0;                      // 1 corner, 2 goal kick
  int whoseTeamres = 0;                   // team that takes a goal-line restart
  SoundManager* soundmanager = nullptr;
  EffectManager* effectmanager = nullptr;

  // Gives a ball node its rigid body and sphere collider with the ball's physical values.
  static void MakeBallBody(Node* ballNode);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

  // Possession.
  void ReadyToPlay();
  void SetballToPlayer();
  void DEactivateBall(Node* fakeParent);
  void ResetBall();

  // Charged strikes.
  void PassBallPressDown();
  void PassBallPressUp();
  void ShootTheBallPressDown();
  void ShootTheBallPressUp();
  void ThrowInBallDown();
  void ThrowInBallUp();
  void ShootTheBall();
  void HitBall(Vec3 direction);

  // Match reset.
  void ResetMatch();
  // The reset has not yet put the ball back on the centre spot.
  bool ResetPending() const { return IsCallPending("DelayResetMatch"); }

 private:
  RigidBody* ball_rigidbody = nullptr;
  SphereCollider* ball_collider = nullptr;
  float shotpower = 0.0f;
  float uppower = 0.0f;
  bool shotpowerstatus = false;
  bool shootstatus = false;
  bool maxTimeStatus = false;
  bool autoReleaseWarned = false;  // one log line per press when the holder cannot release
  int strikeKind = kStrikePass;    // of the release in progress, for onStrike

  void ChangeBallTHrowPos();
  void ChangeBallKickPos();
  void DelayResetMatch();

  void CheckSideLine(const Vec3& p);
  void CheckGoalLine(const Vec3& p);
  // The ball's path over the physics steps of this frame, tested for a goal: true when it
  // passed wholly across a goal line between the posts and under the bar (and counted it).
  bool CrossedIntoGoal(const Vec3& now);
  static bool InGoalMouth(const Vec3& p);
  std::vector<Vec3> path_;  // where the ball was before each physics step of this frame
  void RaiseBallOut(int status);
  // Only the latest exit places the ball.
  void CancelPlacements();
  void Goal(bool teamAScores);
  void AutoRelease();
  // Looks up the holder's aim and points it at its default target; false when there is none.
  bool LookUpAim();
  void PressDown(float power, float speed);

  // Null-safe helpers around the scene references.
  void SetKinematic(bool on);
  void SetColliderOn(bool on);
  void Detach();
  // The holder can aim a release; logs and says no otherwise.
  bool HolderCanRelease();
  void PlayClip(int clip);
  void StopClock();
  void SetCameraHeight(float y);
};
