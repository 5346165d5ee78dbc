#include "game/ball/FootBallScript.h"

// The ball's behaviour comes with the ball work; the members exist for the hub and footballers.
FootBallScript::FootBallScript() = default;

void FootBallScript::ResetMatch() {}
void FootBallScript::ReadyToPlay() {}
void FootBallScript::SetballToPlayer() {}
void FootBallScript::DEactivateBall(Node*) {}
void FootBallScript::PassBallPressDown() {}
void FootBallScript::PassBallPressUp() {}
void FootBallScript::ShootTheBallPressDown() {}
void FootBallScript::ShootTheBallPressUp() {}
void FootBallScript::ThrowInBallDown() {}
void FootBallScript::ThrowInBallUp() {}
