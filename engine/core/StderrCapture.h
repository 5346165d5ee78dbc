#pragma once
// Some libraries print straight to the process's standard error: ALSA while it looks for a
// sound card, Wayland while it looks for a display. Around such calls standard error goes to
// a temporary file, so the player reads the game's own one line and the log keeps theirs.
#include <functional>
#include <string>

namespace stderr_capture {
// Runs `work` with file descriptor 2 sent to a temporary file and returns what was written
// there. When no temporary file can be made, `work` runs with standard error as it is and
// "" is returned.
std::string Around(const std::function<void()>& work);
// Each line of `text` to the log, after `prefix`.
void ToLog(const std::string& prefix, const std::string& text);
}  // namespace stderr_capture
