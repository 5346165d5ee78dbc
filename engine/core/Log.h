#pragma once
// The debug log: standard error, an optional log file, and an in-memory capture for tests.
#include <string>
#include <string_view>
#include <vector>

class Log {
 public:
  static void Debug(std::string_view line);
  // Lines written since the last ClearCapture, exactly as given.
  static const std::vector<std::string>& Captured();
  static void ClearCapture();
  static bool Contains(std::string_view line);
  static int Count(std::string_view line);
  // Echo to standard error (on unless ELEVENS_LOG_QUIET is set).
  static void SetEcho(bool on);
  // Also append every line to this file; empty closes it.
  static void SetFile(const std::string& path);
  // Where the log of the last runs is kept: $XDG_STATE_HOME/elevens, else
  // <home>/.local/state/elevens.
  static std::string DefaultStateFolder();
  // Starts this run's log file in `folder` as elevens.log, after moving the last runs'
  // logs along (elevens.log.1 up to elevens.log.<keep - 1>; the oldest is dropped).
  // Returns the file's path, or "" (with a log line) when the folder cannot be written.
  static std::string StartRunLog(const std::string& folder, int keep = 5);
};
