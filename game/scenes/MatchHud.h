#pragma once
// The match display: clock, score, names, badges, buttons, gauge and panels, wired into
// ControlManager's scene values.
#include <array>

class ControlManager;
class FloatingJoystick;
class MatchFeedback;
class PlayerScript;
class Scene;

namespace scenes {
// Returns the feedback component it made, for the builder to hand it the ball and camera.
MatchFeedback* BuildMatchHud(Scene& scene, ControlManager& controls, const std::array<PlayerScript*, 11>& teamA,
                             FloatingJoystick& joystick);
}
