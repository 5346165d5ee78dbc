#pragma once
// A formation marker: each physics step it slides 30 % of the way toward a spot that keeps
// its slot's shape relative to the ball and its own goal, or toward a pinned point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FootBallScript;

class PlayerFollowFootball : public Component {
 public:
  PlayerFollowFootball();

  int playertype = 0;
  Node* footBall = nullptr;
  float offset = 0.0f;         // z distance from the first position to the own goal
  float dynamicOffset = 0.0f;  // + up the pitch, - back toward the own goal
  float offsetX = 0.0f;        // lateral offset from the ball at first frame
  Vec3 customPosition{0.0f};
  Node* goalpost = nullptr;
  int sideOffsetCut = 5;

  void OnStart() override;
  void OnDestroy() override;
  void OnFixedUpdate() override;

  void ChangeMyPosition(Vec3 pos);
  void ChangeState() { customPos = false; }
  void ResetMatch();

  // The lateral shift toward the ball's side (recomputes sideOffsetCut).
  float ReturnfootballrefinedPos();
  bool IsPinned() const { return customPos; }
  const Vec3& ActualPosition() const { return actualPosition; }
  const Vec3& FirstPosition() const { return firstPos; }

 private:
  static constexpr float kApproach = 0.3f;  // per physics step, not scaled by the step time
  Vec3 actualPosition{0.0f};
  bool teamStatus = false;
  bool customPos = false;
  float clampmin = -119.0f;
  float clampmax = 119.0f;
  float clampXmin = -72.0f;
  float clampXmax = 72.0f;
  Vec3 firstPos{0.0f};
  bool started_ = false;
  // The ball's script, looked up once for the node it belongs to.
  const Node* ballScriptOf_ = nullptr;
  const FootBallScript* ballScript_ = nullptr;
};
