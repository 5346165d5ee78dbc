#pragma once
// The footballer's pickup zone: takes the ball on contact when the rules allow. A computer
// footballer who stays against an opponent's carried ball takes it too (the tackle): a
// contact that began before the opponent had the ball is no entry, and the two used to
// stand together for good.
#include "engine/core/Component.h"

class FootBallScript;
class PlayerScript;
class SphereCollider;

class PlayerChildScript : public Component {
 public:
  bool canTake = true;

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // Takes the ball when the rules allow; true when it did.
  bool TryTake(Node* ballNode);
  static bool FromBehind(const PlayerScript& tackler, const Node& carrier);
  PlayerScript* parent_player = nullptr;
  SphereCollider* zone_ = nullptr;
  FootBallScript* ball_ = nullptr;
  float contact_ = 0.0f;        // seconds of contact with an opponent's carried ball
  double lostAt_ = -1e9;        // when an opponent last took the ball from this footballer
};
