#include "game/players/PlayerFollowFootball.h"

// Formation following comes with the footballer work.
void PlayerFollowFootball::ChangeMyPosition(Vec3) {}
void PlayerFollowFootball::ChangeState() {}
void PlayerFollowFootball::ResetMatch() {}
