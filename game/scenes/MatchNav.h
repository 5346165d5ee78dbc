#pragma once
// The navigation mesh every match walks: the pitch with the two goals as obstacles.
#include "engine/nav/NavMesh.h"

namespace scenes {
NavMeshSettings MatchNavSettings();
// The mesh for MatchNavSettings, made when the game is built (elevens-navbake).
NavBake BakedMatchNav();
}  // namespace scenes
