// The elevens command line: the input split at NUL bytes into arguments.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

// Builds a main-style argument vector from raw bytes and runs ParseOptions on it, its output
// caught in string streams.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> args{"elevens"};
  // Keeps input bytes out of the program name: "a", NUL, "b" gives elevens, a, b.
  args.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(static_cast<char>(data[i]));
  }
  std::vector<const char*> argv;
  // Pointers are taken only once args has stopped growing, since a reallocation would leave them
  // dangling.
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  ProgramOptions o;
  (void)ParseOptions(static_cast<int>(args.size()), argv.data(), o, out, err);
  return 0;
}
