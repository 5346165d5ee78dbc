#include "game/players/PlayerChildScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/ball/FootBallScript.h"
#include "game/players/PlayerScript.h"

void PlayerChildScript::OnStart() {
  parent_player = GetNode()->Root()->GetComponent<PlayerScript>();
  if (!parent_player) Log::Debug("Pickup zone '" + GetNode()->name + "' is not below a footballer");
}

void PlayerChildScript::OnTriggerEnter(Collider& other) {
  Node* ballNode = other.GetNode();
  if (!ballNode || ballNode->tag != "ball") return;
  if (!canTake || !parent_player) return;
  PlayerScript& me = *parent_player;
  if (me.ballOwner) return;
  FootBallScript* b = ballNode->GetComponent<FootBallScript>();
  if (!b) return;
  // Between going out and its placement the ball belongs to nobody: a footballer running
  // into it then would carry the coming restart off with it.
  if (b->placementPending) return;
  if (b->whichteam == me.Team && ballNode->Parent()) return;  // never from a teammate
  if (me.playerstate == PlayerScript::GoalKickState && !me.Ithrowin) return;
  Node* holder = me.BallHolder();
  if (!holder) {
    Log::Debug("Footballer '" + me.GetNode()->name + "' cannot take the ball: no ball holder");
    return;
  }
  ballNode->SetParent(holder, true);
  ballNode->SetLocalPosition(Vec3(0.0f));
  b->SetballToPlayer();
  me.GotBall();
}
