#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {
struct LogState {
  std::vector<std::string> captured;
  bool echo = std::getenv("ELEVENS_LOG_QUIET") == nullptr;
  std::ofstream file;
};
LogState& State() {
  static LogState s;
  return s;
}
// The capture is for tests and short runs; a long session must not grow without bound.
constexpr size_t kMaxCaptured = 100000;
}  // namespace

void Log::Debug(std::string_view line) {
  auto& s = State();
  if (s.captured.size() >= kMaxCaptured) s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
  s.captured.emplace_back(line);
  if (s.echo) std::cerr << line << '\n';
  if (s.file.is_open()) s.file << line << '\n' << std::flush;
}

const std::vector<std::string>& Log::Captured() { return State().captured; }
void Log::ClearCapture() { State().captured.clear(); }

bool Log::Contains(std::string_view line) { return Count(line) > 0; }

int Log::Count(std::string_view line) {
  int n = 0;
  for (const auto& l : State().captured)
    if (l == line) ++n;
  return n;
}

void Log::SetEcho(bool on) { State().echo = on; }

void Log::SetFile(const std::string& path) {
  auto& s = State();
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}
