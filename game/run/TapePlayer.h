#pragma once
// Plays back what a scripted player (the input bot) did, from an input recording: it
// sits where the bot sat, so each press, release, click and stick move lands at the same
// point of the same frame as when it was recorded.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputTape.h"
#include "game/bot/BotActions.h"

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
