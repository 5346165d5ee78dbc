/*
 * Finds a footballer by comparing team and id, not by list position.
 */
#include "game/scenes/MatchSceneParts.h"

#include "engine/core/Node.h"

Node* MatchSceneParts::FootballerRoot(int team, int id) const {
  for (const Footballer& f : footballers)
    if (f.team == team && f.id == id) return f.root.Get();
  // Also reached while the list is still empty.
  return nullptr;
}
