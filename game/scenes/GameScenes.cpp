/*
 * Gives the engine a name and builder for each scene index.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"

namespace scenes {
void RegisterAll() {
  Scenes::Register(kMenu, "menu", BuildMenu);
  Scenes::Register(kMatch, "match", BuildMatch);
}
}  // namespace scenes
