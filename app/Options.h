#pragma once
// The elevens command line: the options, and the rules that tie them together. Each rule
// is one line of the table in Options.cpp, so a new option brings its rules along.
#include <iosfwd>
#include <string>

#include "game/run/WindowedMatch.h"

struct ProgramOptions {
  std::string configDir;
  std::string dataDir;
  bool adsOff = false;
  // The local game profile: a new name, and the address of its picture ("" for none).
  bool renameProfile = false;
  std::string profileName;
  bool setProfilePicture = false;
  std::string profilePicture;
  MatchProgram program;
};

// Parses the command line into `options`. Returns -1 when the program should go on and
// run; otherwise the exit status (0 after --help or --version, non-zero for an option
// refused), the text having gone to `out` or `err`.
int ParseOptions(int argc, const char* const* argv, ProgramOptions& options, std::ostream& out, std::ostream& err);
