#pragma once
// The ball: possession, charged strikes, exits over the lines and goals.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class FootBallScript : public Component {
 public:
  using OnBallOutState = Event<int, int>;
  // Raised with (team that touched the ball last, 1 side line / 2 goal line).
  static inline OnBallOutState updateOnBallOut;

  FootBallScript();

  bool active = false;       // play is stopped
  int corOrGoal = 0;         // 1 corner, 2 goal kick
  int whoseTeamres = 0;      // team that takes a goal-line restart
  Vec3 throwInPos{0.0f};
  Vec3 playercornerpos{0.0f};
  Vec3 cornerhitpos{0.0f};
  bool hasOwner = false;
  int whichteam = 0;         // team of the last owner
  float maxtimtpress = 0.0f; // seconds of the current press

  void ResetMatch();
  void ReadyToPlay();
  void SetballToPlayer();
  void DEactivateBall(Node* fakeParent);
  void PassBallPressDown();
  void PassBallPressUp();
  void ShootTheBallPressDown();
  void ShootTheBallPressUp();
  void ThrowInBallDown();
  void ThrowInBallUp();
};
