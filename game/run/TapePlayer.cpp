/*
 * Checks a recording's lines and replays the bot's actions from it. CheckTapeLines vets a whole
 * tape beforehand; OnUpdate then carries out the actions due in the current frame, finding buttons
 * and joysticks by node path.
 */
#include "game/run/TapePlayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Widgets.h"

// The channel picks the rule: bot lines must be valid actions, 'w' and 'p' lines valid player
// input, and any other channel fails. The text quoted in the error is cut at 80 characters.
bool CheckTapeLines(const InputTape& tape, std::string* error) {
  for (const InputTape::Entry& e : tape.Entries()) {
    const bool ok = e.channel == kBotChannel                     ? BotActionValid(e.text)
                    : e.channel == 'w' || e.channel == 'p' ? PlayerInput::RecordedLineValid(e.text)
                                                              : false;
    if (!ok) {
      if (error) {
        const std::string shown = e.text.size() > 80 ? e.text.substr(0, 80) + "..." : e.text;
        *error = "line " + std::to_string(e.line) + ": not an input a run records (channel '" +
                 std::string(1, e.channel) + "', '" + shown + "')";
      }
      return false;
    }
  }
  return true;
}

void TapePlayer::OnUpdate() {
  const long long frame = InputTape::Frame();
  // Several actions can share a frame, so the loop runs until the reader has no more, in tape
  // order.
  while (const InputTape::Entry* e = reader_.Next(frame)) {
    const std::string& t = e->text;
    BotAction action;
    if (!ParseBotAction(t, action)) {
      Log::Debug("TapePlayer: an action it does not know: " + t);
      continue;
    }
    const std::string& verb = action.verb;
    const std::string& arg = action.arg;
    // Counts each action understood, even if its target is then not found.
    ++played_;
    if (verb == "press" || verb == "release" || verb == "click") {
      Node* n = NodeAtPath(arg);
      Button* b = n ? n->GetComponent<Button>() : nullptr;
      // A path that leads to no button is skipped without stopping the replay.
      if (!b) continue;
      if (verb == "press") b->Press();
      else if (verb == "release") b->Release();
      else b->Click();
    } else if (verb == "clearstick") {
      Node* n = NodeAtPath(arg);
      if (auto* stick = n ? n->GetComponent<FloatingJoystick>() : nullptr) stick->ClearInput();
    } else if (verb == "stick") {
      Node* n = NodeAtPath(arg);
      if (auto* stick = n ? n->GetComponent<FloatingJoystick>() : nullptr) stick->SetInput(action.h, action.v);
    } else if (verb == "named-press") {
      Input::Press(arg);
    } else if (verb == "named-release") {
      Input::Release(arg);
    }
  }
}
