#pragma once
// A formation marker: keeps one formation spot relative to the ball and its goal.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PlayerFollowFootball : public Component {
 public:
  float offset = 0.0f;
  float dynamicOffset = 0.0f;
  Node* goalpost = nullptr;
  int playertype = 0;
  void ChangeMyPosition(Vec3 pos);
  void ChangeState();
  void ResetMatch();
};
