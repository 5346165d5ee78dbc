#include "game/players/PlayerChildScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/BallMaterial.h"
#include "game/ball/FootBallScript.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerScript.h"

void PlayerChildScript::OnStart() {
  parent_player = GetNode()->Root()->GetComponent<PlayerScript>();
  zone_ = GetComponent<SphereCollider>();
  if (!parent_player) Log::Debug("Pickup zone '" + GetNode()->name + "' is not below a footballer");
}

void PlayerChildScript::OnTriggerEnter(Collider& other) { TryTake(other.GetNode()); }

void PlayerChildScript::OnUpdate() {
  if (!parent_player || !zone_ || !canTake || parent_player->inControl || parent_player->ballOwner) {
    contact_ = 0.0f;
    return;
  }
  if (!ball_) ball_ = parent_player->footballscript;
  Node* ballNode = ball_ ? ball_->GetNode() : nullptr;
  Node* holder = ballNode ? ballNode->Parent() : nullptr;
  const PlayerScript* carrier = holder ? holder->Root()->GetComponent<PlayerScript>() : nullptr;
  if (!carrier || carrier->Team == parent_player->Team || !carrier->ballOwner) {
    contact_ = 0.0f;
    return;
  }
  if (FromBehind(*parent_player, *carrier->GetNode())) {
    contact_ = 0.0f;
    return;
  }
  const float reach = zone_->radius + ball::kRadius;
  const Vec3 d = GetNode()->TransformPoint(zone_->center) - ballNode->Position();
  if (glm::dot(d, d) >= reach * reach) {
    contact_ = 0.0f;
    return;
  }
  contact_ += Time::Delta();
  // Not straight back from whoever just took it, or the two would swap it every few frames.
  if (contact_ >= levers::kTackleContact && Time::Now() - lostAt_ >= levers::kRetakeAfterTackle) {
    if (TryTake(ballNode)) contact_ = 0.0f;
  }
}

bool PlayerChildScript::FromBehind(const PlayerScript& tackler, const Node& carrier) {
  // Only from in front or beside: a tackle from behind would be a foul, and a carrier who
  // outran his marker lost the ball all the same to one who caught him up.
  const Vec3 d = tackler.GetNode()->Position() - carrier.Position();
  return glm::dot(carrier.Forward(), Vec3(d.x, 0.0f, d.z)) < -levers::kBehindCarrier * glm::length(Vec3(d.x, 0.0f, d.z));
}

bool PlayerChildScript::TryTake(Node* ballNode) {
  if (!ballNode || ballNode->tag != "ball") return false;
  if (!canTake || !parent_player) return false;
  PlayerScript& me = *parent_player;
  if (me.ballOwner) return false;
  FootBallScript* b = ballNode->GetComponent<FootBallScript>();
  if (!b) return false;
  // Between going out and its placement the ball belongs to nobody: a footballer running
  // into it then would carry the coming restart off with it.
  if (b->placementPending) return false;
  if (b->whichteam == me.Team && ballNode->Parent()) return false;  // never from a teammate
  if (ballNode->Parent() && FromBehind(me, *ballNode->Parent()->Root())) return false;
  if (me.playerstate == PlayerScript::GoalKickState && !me.Ithrowin) return false;
  Node* holder = me.BallHolder();
  if (!holder) {
    Log::Debug("Footballer '" + me.GetNode()->name + "' cannot take the ball: no ball holder");
    return false;
  }
  if (Node* from = ballNode->Parent()) {
    if (Node* loserPickup = from->Root()->FindChild("Pickup"))
      if (auto* loser = loserPickup->GetComponent<PlayerChildScript>()) loser->lostAt_ = Time::Now();
  }
  ballNode->SetParent(holder, true);
  ballNode->SetLocalPosition(Vec3(0.0f));
  b->SetballToPlayer();
  me.GotBall();
  return true;
}
