#pragma once
// The game's two scenes, registered under their build indices.
class Scene;

namespace scenes {
inline constexpr int kMenu = 0;
inline constexpr int kMatch = 1;
void BuildMenu(Scene& scene);
void BuildMatch(Scene& scene);
// Registers both builders with the engine.
void RegisterAll();
}  // namespace scenes
