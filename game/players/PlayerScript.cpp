#include "game/players/PlayerScript.h"

// The footballer's behaviour arrives with the ball and footballer work; until then the
// operations exist so that the hub and the controls can be wired and tested.
PlayerScript::PlayerScript() {
  Callable("ResetDelay", &PlayerScript::ResetDelay);
  Callable("CelebrationOver", &PlayerScript::CelebrationOver);
  Callable("LossBallhandling", &PlayerScript::LossBallhandling);
  Callable("MakeBallActive", &PlayerScript::MakeBallActive);
  Callable("GoforPass", &PlayerScript::GoforPass);
  Callable("GoForKick", &PlayerScript::GoForKick);
  Callable("GoForThowin", &PlayerScript::GoForThowin);
  Callable("CHangeStateDelay", &PlayerScript::CHangeStateDelay);
  Callable("Pass", &PlayerScript::Pass);
  Callable("Kick", &PlayerScript::Kick);
  Callable("ThrowIn", &PlayerScript::ThrowIn);
}

void PlayerScript::ResetMatch() {}
void PlayerScript::ResetPlayerData() {}
void PlayerScript::ResetDelay() {}
void PlayerScript::CelebrationOver() {}
void PlayerScript::SetGoalPost() {}
Node* PlayerScript::GoalPost(int) { return nullptr; }
void PlayerScript::UpdateOnPlayerStateEvent(int, int) {}
void PlayerScript::UpdateOnBallOutEvent(int, int) {}
void PlayerScript::FirstPassedByPlayer() {}
void PlayerScript::IncontrolCall() {}
void PlayerScript::LossCOntrol() {}
void PlayerScript::UserControlCode() {}
void PlayerScript::SprintDown() {}
void PlayerScript::SprintUp() {}
void PlayerScript::AIControlCode() {}
void PlayerScript::GotBall() {}
void PlayerScript::PreparePass() {}
void PlayerScript::Preparekick() {}
void PlayerScript::PrepareThrowin() {}
void PlayerScript::Pass() {}
void PlayerScript::Kick() {}
void PlayerScript::ThrowIn() {}
void PlayerScript::LossBallhandling() {}
void PlayerScript::MakeBallActive() {}
void PlayerScript::GoforPass() {}
void PlayerScript::GoForKick() {}
void PlayerScript::GoForThowin() {}
void PlayerScript::CHangeStateDelay() {}
