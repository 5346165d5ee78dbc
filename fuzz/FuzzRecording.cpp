// An input recording handed on as a file: its text, its settings and every line a replay
// would play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/InputTape.h"
#include "game/run/HeadlessMatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputTape tape;
  std::string error;
  if (!tape.FromText(std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  MatchOptions o;
  if (OptionsFromTape(tape, o, &error)) {
    if (o.watchdogSeconds <= 0.0 || o.maxFrames < 0 || o.maxFrames > InputTape::kMaxFrame) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  // A tape that reads writes back as text that reads the same.
  InputTape again;
  if (!again.FromText(tape.ToText(), &error) || again.ToText() != tape.ToText()) std::abort();
  return 0;
}
