#pragma once
// What the input bot does to the controls, as lines on a tape's bot channel: each press,
// release, click and stick move, with the node it touched written as a path.
#include <string>

class Button;
class FloatingJoystick;
class Node;

// The channel of the bot's actions on a tape.
inline constexpr char kBotChannel = 'b';

// A node as its root's name and the child indices down to it, with its own name for a
// check: "Canvas/0/3:PassButton". Resolves to null (with a log line) when the scene
// differs from the recorded one.
std::string NodePath(const Node* node);
Node* NodeAtPath(const std::string& path);

// What the bot does to the controls, recorded on the tape being recorded (if any).
namespace bot_actions {
void Press(Button* b);
void Release(Button* b);
void Click(Button* b);
void Stick(FloatingJoystick* stick, float h, float v);
void ClearStick(FloatingJoystick* stick);
void PressNamed(const std::string& name);
void ReleaseNamed(const std::string& name);
}  // namespace bot_actions

// One line of the bot's channel, read.
struct BotAction {
  std::string verb, arg;
  float h = 0.0f, v = 0.0f;  // a stick's
};
// False for a line the bot never writes (an unknown verb, a stick number out of range).
bool ParseBotAction(const std::string& text, BotAction& action);
// Whether a line of the bot's channel is an action it knows, with its numbers in range.
bool BotActionValid(const std::string& text);
