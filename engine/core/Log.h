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
};
