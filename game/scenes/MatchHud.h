#pragma once
// The match display: clock, score, names, badges, buttons, gauge and panels, wired into
// ControlManager's scene values.
#include <array>

class ControlManager;
class PlayerScript;
class Scene;

namespace scenes {
void BuildMatchHud(Scene& scene, ControlManager& controls, const std::array<PlayerScript*, 11>& teamA);
}
