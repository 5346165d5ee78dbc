#pragma once
// How hard the computer plays: Easy, Normal (the default) or Hard. A level scales the
// computer's footballers only: their running speeds, the delays before they pass and
// shoot, and the distance from goal at which they go for a shot.
#include <optional>
#include <string>

namespace difficulty {
enum Level : int { Easy = 0, Normal = 1, Hard = 2 };
inline constexpr const char* kPrefKey = "Difficulty";

struct Scales {
  float speed = 1.0f;       // running and sprinting speed
  float delay = 1.0f;       // reaction delays before a pass or a shot
  float shootRange = 1.0f;  // the distance from goal that counts as in range
};
Scales ScalesOf(int level);
// "easy", "normal" or "hard" exactly (as the command line takes them), or nothing.
std::optional<int> Parse(const std::string& name);
const char* Name(int level);

// The level of the match being built: this run's choice (--difficulty) if any, else the
// stored preference, else Normal. Out-of-range values read as Normal.
int Current();
// This run's choice over the preference (-1 clears it).
void SetForRun(int level);
}  // namespace difficulty
