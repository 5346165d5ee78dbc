/*
 * Moves a formation marker toward a target computed afresh each physics step. OnStart records the
 * slot's shape: its depth from the own goal and its sideways offset from the ball. OnFixedUpdate
 * adds the ball's sideways pull and dynamicOffset, which the footballers' code writes as play
 * moves. A pin set by ChangeMyPosition overrides all this until ChangeState or a match reset lifts
 * it.
 */
#include "game/players/PlayerFollowFootball.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "game/ball/FootBallScript.h"
#include "game/match/GameBasicInfo.h"

PlayerFollowFootball::PlayerFollowFootball() = default;

void PlayerFollowFootball::OnStart() {
  GameBasicInfo::UpdateOnMatchReset.Add(this, &PlayerFollowFootball::ResetMatch);
  footBall = Node::Find("Ball");
  if (!footBall) Log::Debug("Formation marker '" + GetNode()->name + "' found no object named Ball");
  const Vec3 p = GetNode()->Position();
  firstPos = p;
  const float goalZ = goalpost ? goalpost->Position().z : p.z;
  if (!goalpost) Log::Debug("Formation marker '" + GetNode()->name + "' has no goal");
  actualPosition = {p.x, p.y, goalZ};
  // Only z differs between the two points, so this is the plain depth from the goal line.
  offset = glm::distance(p, actualPosition);
  offsetX = p.x - (footBall ? footBall->Position().x : 0.0f);
  teamStatus = GetNode()->Root()->name == "Team_Side_0";
  started_ = true;
}

void PlayerFollowFootball::OnDestroy() {
  // The event would otherwise keep calling a destroyed marker.
  GameBasicInfo::UpdateOnMatchReset.Remove(this, &PlayerFollowFootball::ResetMatch);
}

float PlayerFollowFootball::ReturnfootballrefinedPos() {
  if (!footBall) return 0.0f;
  if (footBall != ballScriptOf_ || !ballScript_) {
    ballScript_ = footBall->GetComponent<FootBallScript>();
    ballScriptOf_ = footBall;
  }
  const FootBallScript* ball = ballScript_;
  // Leaves 30 % of the sideways offset: 40 becomes 40 - 28 = 12, drawing the formation toward the
  // middle.
  if (ball && ball->corOrGoal == 1) return offsetX * 70.0f / 100.0f;
  const Vec3 p = GetNode()->Position();
  const Vec3 b = footBall->Position();
  const float d = glm::distance(p, Vec3(b.x, 0.0f, p.z));
  // On the ball's line the cut is as large as it gets (no shift); beyond 180 it would be 0,
  // so a marker that far away follows the ball fully instead of dividing by zero.
  if (d <= 0.0f) {
    sideOffsetCut = INT_MAX;
  } else {
    // Nearer markers shift less. For a marker on the ground at x -30 and the ball at 30, d is 60,
    // the cut is 3 and the result -10, which moves the target 10 toward the ball.
    const float q = 180.0f / d;
    sideOffsetCut = q >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(q);
  }
  if (sideOffsetCut == 0) return -b.x;
  return -b.x / static_cast<float>(sideOffsetCut);
}

void PlayerFollowFootball::OnFixedUpdate() {
  if (!started_) return;
  Node* self = GetNode();
  const Vec3 p = self->Position();
  if (customPos) {
    self->SetPosition(math::Lerp(p, customPosition, kApproach));
    return;
  }
  const float r = ReturnfootballrefinedPos();
  const float x = math::Clamp(offsetX - r, clampXmin, clampXmax);
  const float s = teamStatus ? 1.0f : -1.0f;
  // With offset 32 and dynamicOffset 10 the target is z 78 for side 0 and -78 for the other side.
  const float z = math::Clamp(s * (120.0f - (offset + dynamicOffset)), clampmin, clampmax);
  actualPosition = {x, p.y, z};
  self->SetPosition(math::Lerp(p, actualPosition, kApproach));
}

void PlayerFollowFootball::ChangeMyPosition(Vec3 pos) {
  customPosition = pos;
  customPos = true;
}

void PlayerFollowFootball::ResetMatch() {
  // Unpinned first, or the next step would drag the marker back to the old pin.
  customPos = false;
  GetNode()->SetPosition(firstPos);
  dynamicOffset = 0.0f;
}
