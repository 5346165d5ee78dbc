// One frame of the user's footballer: joystick steering relative to the camera, turning,
// gravity, sprint, the slow-downs after a strike, the chase, and the restart turns.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/players/PlayerScript.h"

namespace {
constexpr float kDeadZone = 0.1f;
constexpr float kChaseSpeed = 20.0f;
bool InDeadZone(const Vec2& in) { return std::abs(in.x) < kDeadZone && std::abs(in.y) < kDeadZone; }
}  // namespace

void PlayerScript::UserControlCode() {
  const float dt = Time::Delta();
  GrowGauge();
  if (kickrelease) {
    MoveSpeed -= 15.0f * dt;
    if (MoveSpeed < 2.0f) {
      kickrelease = false;
      MoveSpeed = FinalMoveSpeed;
    }
  }
  if (passrelease) {
    MoveSpeed -= 20.0f * dt;
    if (MoveSpeed < 5.0f) {
      passrelease = false;
      MoveSpeed = FinalMoveSpeed;
    }
  }

  switch (playerstate) {
    case ThrowinState:
    case CornerState:
      GetInput();
      if (InDeadZone(InputAxes)) {
        MoveSpeed = 0.0f;
      } else {  // turn on the spot only
        CalculateDirection();
        Rotate();
        ApplyGravity();
      }
      return;
    case GoalKickState:
      GetInput();
      if (InDeadZone(InputAxes)) {
        MoveSpeed = 0.0f;
        return;
      }
      MoveUser();
      UserGoalKickLineTest();
      return;
    default:
      break;
  }

  if (chase) {
    if (!navAgent || !navAgent->IsActiveAndEnabled()) return;
    if (footballscript) navAgent->SetDestination(footballscript->GetNode()->Position());
    navAgent->updateRotation = true;
    navAgent->SetSpeed(kChaseSpeed);
    MoveSpeed = glm::length(navAgent->Velocity());
    if (MoveSpeed < kStandingSpeed) {
      MoveSpeed = 0.0f;
      if (footballscript) TurnToward(footballscript->GetNode()->Position());
    }
    return;
  }
  GetInput();
  if (InDeadZone(InputAxes))
    MoveSpeed = 0.0f;
  else
    MoveUser();
}

void PlayerScript::UserGoalKickLineTest() {
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return;
  // While the goal-kick ball still lies placed, ending the situation would leave it
  // there for good (nobody may take a placed ball); the line counts once it is in play.
  if (footballscript && footballscript->active) return;
  const float z = GetNode()->Position().z;
  const int side = MySide();
  if ((side != 0 && z > -90.0f) || (side == 0 && z < 90.0f)) hub->PlayerStateChange(Team, AttackState);
}

void PlayerScript::MoveUser() {
  if (!kickrelease && !passrelease) MoveSpeed = sprinting ? FinalRunSpeed : FinalMoveSpeed;
  CalculateDirection();
  Rotate();
  ApplyGravity();
  Vec3 delta = GetNode()->Forward() * MoveSpeed * Time::Delta();
  delta.y += GravityEffect;  // the fall is added as it stands, not scaled by the frame time
  if (playerCC)
    playerCC->Move(delta);
  else
    GetNode()->Translate(Vec3(delta.x, 0.0f, delta.z));
}

void PlayerScript::GetInput() {
  if (controlmanager && controlmanager->currPlayer == this)
    InputAxes = {controlmanager->horizontal, controlmanager->vertical};
  else
    InputAxes = {0.0f, 0.0f};
}

void PlayerScript::CalculateDirection() {
  Angle = std::atan2(InputAxes.x, InputAxes.y) * 57.29578f;
  if (MainCamera) Angle += MainCamera->EulerAngles().y;
}

void PlayerScript::Rotate() {
  TargetRotation = math::AngleAxis(Angle, math::kUp);
  Node* root = GetNode();
  root->SetRotation(glm::slerp(root->Rotation(), TargetRotation, math::Clamp(TurnSpeed * Time::Delta(), 0, 1)));
}

void PlayerScript::ApplyGravity() {
  if (IsGrounded())
    GravityEffect = 0.0f;
  else
    GravityEffect -= Gravity * Time::Delta();
}

bool PlayerScript::IsGrounded() {
  const float length = GroundDistance - 0.2f;
  if (length <= 0.0f) return false;
  return Physics::Raycast(GetNode()->Position(), {0.0f, -1.0f, 0.0f}, length);
}

void PlayerScript::SprintDown() {
  sprinting = true;
  if (navAgent) navAgent->SetSpeed(runningDifficulty);
}

void PlayerScript::SprintUp() {
  sprinting = false;
  if (navAgent) navAgent->SetSpeed(FinalMoveSpeed);
}
