#pragma once
// Plays back what a scripted player (the input bot) did, from an input recording: it
// sits where the bot sat, so each press, release, click and stick move lands at the same
// point of the same frame as when it was recorded.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputTape.h"

class Button;
class FloatingJoystick;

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

// Whether a line of the bot's channel is an action it knows, with its numbers in range.
bool BotActionValid(const std::string& text);
// Every line of every channel of a tape is one a run writes: false with `*error` naming
// the first other line by its number.
bool CheckTapeLines(const InputTape& tape, std::string* error);

class TapePlayer : public Component {
 public:
  void Play(const InputTape* tape) { reader_ = InputTape::Reader(tape, kBotChannel); }
  void OnUpdate() override;
  int Played() const { return played_; }

 private:
  InputTape::Reader reader_{nullptr, kBotChannel};
  int played_ = 0;
};
