/*
 * Finds the ball and the Animator on its own node once at start, then points the head at the
 * ball's current position at full weight.
 */
#include "game/players/PlayerLookAt.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

void PlayerLookAt::OnStart() {
  IkActive = true;
  football = Node::Find("Ball");
  anim = GetComponent<Animator>();
  if (!football || !anim) Log::Debug("Head look-at on '" + GetNode()->name + "' has no ball or no animator");
}

void PlayerLookAt::OnLookAtPass() {
  if (!IkActive || !anim || !football) return;
  anim->SetLookAtWeight(1.0f);
  anim->SetLookAtPosition(football->Position());
}
