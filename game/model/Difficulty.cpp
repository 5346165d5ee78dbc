#include "game/model/Difficulty.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Prefs.h"

namespace difficulty {
namespace {
int runLevel = -1;
bool Valid(int level) { return level >= Easy && level <= Hard; }
}  // namespace

Scales ScalesOf(int level) {
  switch (level) {
    // Measured with the soak program so that at Normal the input bot (a fair stand-in for
    // a person) wins a little more often than it loses.
    case Easy: return {0.9f, 1.3f, 0.95f};
    case Hard: return {1.3f, 0.6f, 1.2f};
    default: return {1.0f, 1.0f, 1.0f};
  }
}

std::optional<int> Parse(const std::string& n) {
  if (n == "easy") return Easy;
  if (n == "normal") return Normal;
  if (n == "hard") return Hard;
  return std::nullopt;
}

const char* Name(int level) { return level == Easy ? "easy" : level == Hard ? "hard" : "normal"; }

int Current() {
  if (Valid(runLevel)) return runLevel;
  const int stored = Prefs::GetInt(kPrefKey, Normal);
  return Valid(stored) ? stored : Normal;
}

void SetForRun(int level) { runLevel = Valid(level) ? level : -1; }
}  // namespace difficulty
