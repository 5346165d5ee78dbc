/*
 * Gathers the files a run would write and the files it must keep, and returns a message for the
 * first two that are the same file. It looks at the disk only through SameFile and changes
 * nothing.
 */
#include "app/OutputClash.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/services/LocalGameServices.h"

namespace fs = std::filesystem;

namespace {
// A path with the words that stand for it in the message.
struct Named {
  std::string path;
  std::string what;
};

// Two names of one file: the same inode when it exists, else the same absolute path.
// Devices and pipes (/dev/null, /dev/stdout on a terminal) may be shared.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // stat follows symbolic links, so a link to a kept file counts as that file.
  const bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
  if (ea && !S_ISREG(sa.st_mode)) return false;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // A file that exists and one that does not cannot be the same.
  if (ea != eb) return false;
  std::error_code e1, e2;
  // Neither file exists yet, so the names are compared: weakly_canonical resolves the part that
  // exists and tidies the rest, making "out.json" and "./out.json" equal.
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, e1), e1), cb = fs::weakly_canonical(fs::absolute(b, e2), e2);
  return !e1 && !e2 && ca == cb;
}
}  // namespace

std::string OutputClash(const ProgramOptions& o) {
  const MatchProgram& p = o.program;
  std::vector<Named> outputs;
  if (!p.windowed.report.empty()) outputs.push_back({p.windowed.report, "--report"});
  if (!p.record.empty()) outputs.push_back({p.record, "--record"});
  if (!p.windowed.screenshot.empty()) outputs.push_back({p.windowed.screenshot, "--screenshot"});
  std::vector<Named> kept;
  if (!p.replay.empty()) kept.push_back({p.replay, "the recording given to --replay"});
  // Uses the same fallback folder as main does when it opens the preferences.
  const std::string prefs = (o.configDir.empty() ? Prefs::DefaultFolder() : o.configDir) + "/prefs.txt";
  kept.push_back({prefs, "the game's preferences file"});
  const std::string data = (o.dataDir.empty() ? LocalGameServices::DefaultFolder() : o.dataDir) + "/services.txt";
  kept.push_back({data, "the game's profile and records file"});
  const std::string logs = Log::DefaultStateFolder() + "/elevens.log";
  kept.push_back({logs, "the game's log"});
  for (int i = 1; i < 5; ++i) kept.push_back({logs + "." + std::to_string(i), "one of the game's logs"});
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (const Named& k : kept)
      if (SameFile(outputs[i].path, k.path))
        return outputs[i].what + " " + outputs[i].path + " is " + k.what + ": give another file name";
    // Looks only at earlier outputs, so each pair is compared once and no output with itself.
    for (size_t j = 0; j < i; ++j)
      if (SameFile(outputs[i].path, outputs[j].path))
        return outputs[i].what + " and " + outputs[j].what + " name the same file " + outputs[i].path +
               ": give each its own";
  }
  return {};
}
