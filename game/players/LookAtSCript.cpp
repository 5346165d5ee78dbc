/*
 * Turns itself off at start when no target is set, because OnFixedUpdate dereferences the target
 * unchecked.
 */
#include "game/players/LookAtSCript.h"

#include "engine/core/Log.h"

void LookAtSCript::OnStart() {
  if (!target) {
    Log::Debug("LookAtSCript on '" + GetNode()->name + "' has no target");
    SetEnabled(false);
  }
}
