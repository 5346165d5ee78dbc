/*
 * Redirects file descriptor 2 itself, so text that C libraries print is caught too, then returns
 * it for logging line by line.
 */
#include "engine/core/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"

namespace stderr_capture {
std::string Around(const std::function<void()>& work) {
  // Anything buffered before the switch must go to the real standard error, not into the file.
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int saved = file ? ::dup(STDERR_FILENO) : -1;
  if (!file || saved < 0 || ::dup2(::fileno(file), STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (file) std::fclose(file);
    work();
    return "";
  }
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

void ToLog(const std::string& prefix, const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) Log::Debug(prefix + line);
}
}  // namespace stderr_capture
