// The services data (profile, leaderboard, achievements) as a damaged disk may leave it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/LocalGameServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LocalGameServices first("/nonexistent-elevens-fuzz");
  first.SetMemoryOnly(true);
  first.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever was read is written as a file that reads back whole and the same.
  const std::string saved = first.Serialize();
  LocalGameServices second("/nonexistent-elevens-fuzz");
  second.SetMemoryOnly(true);
  const LocalGameServices::LoadStats stats = second.Parse(saved);
  if (stats.bad != 0 || !stats.headerOk || !stats.complete) std::abort();
  if (second.Serialize() != saved) std::abort();
  return 0;
}
