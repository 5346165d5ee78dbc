#pragma once
// An output of a run (report, recording, picture) that would replace one of the run's
// inputs, another output or the game's own files (preferences, profile, logs).
#include <string>

struct ProgramOptions;

// The message refusing the first such output, or "" when every output is a file of its own.
std::string OutputClash(const ProgramOptions& options);
