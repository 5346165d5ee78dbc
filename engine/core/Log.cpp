/*
 * Sends each line to up to three places: a bounded capture in memory, standard error and a log
 * file. Debug is the one way in, and all functions share the single LogState. SetFile and
 * StartRunLog choose the file, the latter after shifting the older logs along.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Prefs.h"

namespace {
struct LogState {
  std::vector<std::string> captured;
  // Read once, at first use; the variable silences the echo by merely being set, even to nothing.
  bool echo = std::getenv("ELEVENS_LOG_QUIET") == nullptr;
  std::ofstream file;
  size_t fileBytes = 0;
};
// Built on first call, so logging works even from the constructors of other static objects.
LogState& State() {
  static LogState s;
  return s;
}
// The capture is for tests and short runs; a long session must not grow without bound.
constexpr size_t kMaxCaptured = 100000;
// Nor may a log file: past this a run's file stops with a note.
constexpr size_t kMaxFileBytes = 8u << 20;
}  // namespace

void Log::Debug(std::string_view line) {
  auto& s = State();
  // At 100000 lines the oldest 50000 go in one move, which is cheaper than shifting the vector for
  // each new line.
  if (s.captured.size() >= kMaxCaptured) s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
  s.captured.emplace_back(line);
  if (s.echo) std::cerr << line << '\n';
  if (s.file.is_open()) {
    // The extra 1 is the newline. Once the file is closed here, later lines still reach the
    // capture and the echo.
    if (s.fileBytes + line.size() + 1 > kMaxFileBytes) {
      s.file << "(log file full: the rest of this run is not kept)\n";
      s.file.close();
    } else {
      // Flushed line by line: the end of a run that crashed is what the file is for.
      s.file << line << '\n' << std::flush;
      s.fileBytes += line.size() + 1;
    }
  }
}

const std::vector<std::string>& Log::Captured() { return State().captured; }
void Log::ClearCapture() { State().captured.clear(); }

bool Log::Contains(std::string_view line) { return Count(line) > 0; }

int Log::Count(std::string_view line) {
  int n = 0;
  // Only whole, identical lines match, and only those the capture still holds.
  for (const auto& l : State().captured)
    if (l == line) ++n;
  return n;
}

void Log::SetEcho(bool on) { State().echo = on; }

void Log::SetFile(const std::string& path) {
  auto& s = State();
  if (s.file.is_open()) s.file.close();
  s.fileBytes = 0;
  if (!path.empty()) s.file.open(path, std::ios::app);
}

std::string Log::DefaultStateFolder() {
  // A relative XDG_STATE_HOME is ignored and the home folder is used instead.
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && x[0] == '/') return std::string(x) + "/elevens";
  const std::string home = Prefs::HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state/elevens";
}

std::string Log::StartRunLog(const std::string& folder, int keep) {
  namespace fs = std::filesystem;
  // The old file is closed before any renaming, so failure messages below reach only the capture
  // and the echo.
  SetFile("");
  if (folder.empty()) return {};
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string base = (fs::path(folder) / "elevens.log").string();
  if (ec) {
    Debug("No log file: cannot create the folder " + folder + ": " + ec.message());
    return {};
  }
  const auto name = [&](int n) { return n == 0 ? base : base + "." + std::to_string(n); };
  fs::remove(name(keep - 1), ec);
  // Goes from the oldest down so no log overwrites one not yet moved: with keep at 5, .4 is
  // removed, then .3 becomes .4, and last the base becomes .1. Errors from missing files are
  // ignored through ec.
  for (int n = keep - 2; n >= 0; --n) fs::rename(name(n), name(n + 1), ec);
  auto& s = State();
  s.fileBytes = 0;
  s.file.open(base, std::ios::trunc);
  if (!s.file.is_open()) {
    Debug("No log file: cannot write " + base);
    return {};
  }
  const std::time_t now = std::time(nullptr);
  char stamp[40];
  std::tm tm{};
  ::localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %z", &tm);
  Debug(std::string("Run started ") + stamp);
  return base;
}
