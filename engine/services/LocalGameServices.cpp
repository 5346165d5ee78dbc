/*
 * Keeps a player's name, picture address, best scores and achievement progress in a small
 * tab-separated text file, and answers game-services calls from it without a network. Load reads
 * the file once into memory through Parse and ReadLine; Authenticate triggers it too and sets the
 * flag without which reports are refused. A change goes into the maps first and then through Save,
 * which rewrites the whole file from Serialize. The flags set while loading decide whether Save
 * may replace what is on disk, so a file that could not be read is not overwritten by an empty
 * profile.
 */
#include "engine/services/LocalGameServices.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Crc32.h"
#include "engine/core/Log.h"
#include "engine/services/WebDownload.h"

namespace fs = std::filesystem;

namespace {
// Version 2 ends every line with the CRC-32 of the rest; version 1 files still load.
constexpr const char* kHeader = "elevens-services 2";
constexpr const char* kHeaderV1 = "elevens-services 1";
constexpr const char* kFileName = "services.txt";
// 16 MiB, or 16777216 bytes. A file of exactly this size still loads; one byte more makes Load
// refuse it and turn saving off.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kDamagedCopies = 5;
// Counted in bytes, not characters, so a name in a non-Latin script holds fewer letters.
constexpr size_t kMaxName = 32;

// Dropping control characters also removes tab and newline, which separate the fields and lines of
// the file, so a name cannot break its own record. The result may be empty, and callers have to
// check for that.
std::string CleanName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
  // Cut by character: never leave half of a UTF-8 sequence.
  if (out.size() > kMaxName) {
    // Steps back while the first byte cut off is a continuation byte. With 31 ASCII letters and a
    // two-byte letter (33 bytes), byte 32 is a continuation, so the cut moves to 31 and the whole
    // last letter goes.
    size_t cut = kMaxName;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

// Gives at least one field, even for an empty line, so ReadLine can look at f[0] unchecked. Empty
// fields are kept: a trailing tab adds an empty last one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  f.push_back(cur);
  return f;
}

// The whole string must be a number within 64 bits. On false, `out` may still have been written:
// "12x" leaves 12 there.
bool ToInt(const std::string& s, int64_t& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
// strtod skips leading blanks and accepts "inf" and "nan", so both are ruled out separately. `out`
// is untouched on failure.
bool ToDouble(const std::string& s, double& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

LocalGameServices::LocalGameServices(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = DefaultFolder();
  clock_ = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

// An empty variable counts as unset, and a relative XDG_DATA_HOME is passed over. The last resort
// is a folder relative to the working directory.
std::string LocalGameServices::DefaultFolder() {
  if (const char* d = std::getenv("ELEVENS_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && x[0] == '/') return std::string(x) + "/elevens";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/elevens";
  return "elevens-data";
}

// Never returns an empty name: ReadLine refuses records whose profile field is empty, so they
// would be lost at the next load.
std::string LocalGameServices::AccountName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) {
    const std::string n = CleanName(pw->pw_name);
    if (!n.empty()) return n;
  }
  if (const char* u = std::getenv("USER"); u && *u) {
    const std::string n = CleanName(u);
    if (!n.empty()) return n;
  }
  return "Player";
}

std::string LocalGameServices::CleanProfileName(const std::string& name) { return CleanName(name); }

std::string LocalGameServices::FilePath() const { return folder_ + "/" + kFileName; }

void LocalGameServices::Initialize(const GameServicesConfig&) {
  initialized_ = true;
  Load();
}

void LocalGameServices::Load() {
  if (loaded_) return;
  // Set before reading, so a failed load is not tried again and later calls cannot overwrite
  // changes made in memory.
  loaded_ = true;
  profile_ = AccountName();
  atomic_file::RemoveStaleTemporaries(folder_, kFileName);
  std::string bytes, why;
  // O_NONBLOCK keeps the open from hanging if the path is a named pipe; the check on the open
  // descriptor then refuses anything but a regular file.
  const int fd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // readOnly_ stays unset here, so the first Save may create the file.
    if (errno == ENOENT || errno == ENOTDIR) return;  // a first run
    readOnly_ = true;
    Warn("Game services: " + FilePath() + " cannot be read (" + std::strerror(errno) +
         "); it is left as it is and nothing is saved this run");
    return;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) why = "not a regular file";
  char buf[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
      ok = false;
    } else {
      bytes.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) {
    readOnly_ = true;
    Warn("Game services: " + FilePath() + " cannot be read (" + why + "); it is left as it is and nothing is saved this run");
    return;
  }
  // ReadLine raises this during Parse when it strips a user part from the stored picture address.
  scrubbed_ = false;
  const LoadStats stats = Parse(bytes);
  if (stats.bad == 0 && stats.headerOk && stats.complete) {
    // An older game kept a password in the picture's address: it goes from the disk now.
    if (scrubbed_ && !memoryOnly_) Save();
    return;
  }
  // Damaged: what could be read is written back first, then the damaged bytes are kept
  // aside under a name of their own (the newest few).
  std::string counted = std::to_string(stats.bad) + " of " + std::to_string(stats.lines) + " lines unreadable" +
                        (stats.headerOk ? "" : ", no valid first line");
  if (memoryOnly_) {
    Log::Debug("Game services: " + FilePath() + " is damaged (" + counted + "); kept what could be read in memory");
    return;
  }
  // Replacing the file first loses nothing, because `bytes` still holds the damaged content for
  // the copy below. If the write fails, readOnly_ protects the damaged file from later saves.
  if (!Save()) {
    readOnly_ = true;
    Log::Debug("Game services: " + FilePath() + " is damaged (" + counted + ") and could not be repaired; it is left as it is");
    return;
  }
  std::string kept;
  if (atomic_file::KeepDamagedCopy(FilePath(), ".damaged-", bytes, kDamagedCopies, kept, why))
    Log::Debug("Game services: " + FilePath() + " was damaged (" + counted + "); kept " + std::to_string(stats.good) +
               " readable lines, wrote them back and kept the damaged file as " + kept);
  else
    Log::Debug("Game services: " + FilePath() + " was damaged (" + counted + "); kept " + std::to_string(stats.good) +
               " readable lines and wrote them back, but the damaged copy could not be kept (" + why + ")");
}

// Merges what it reads into the current members rather than clearing them, and goes on past bad
// lines so that one of them costs only its own record.
LocalGameServices::LoadStats LocalGameServices::Parse(std::string_view bytes) {
  LoadStats stats;
  if (profile_.empty()) profile_ = AccountName();
  // A byte-order mark some editors add is not damage.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) {
      stats.complete = false;  // every line the game writes ends in a newline
      nl = bytes.size();
    }
    lines.push_back(bytes.substr(pos, nl - pos));
    pos = nl + 1;
  }
  size_t first = 0;
  int version = 0;
  if (!lines.empty() && lines[0] == kHeaderV1) version = 1;
  if (!lines.empty() && lines[0] == kHeader) version = 2;
  stats.headerOk = version != 0;
  if (stats.headerOk) first = 1;
  // Without a header the lines say which kind of file this was: one good checksum and
  // every line must carry one.
  bool checked = version == 2;
  // The whole file is scanned before any line is accepted. If one of ten headerless lines has a
  // good checksum, the nine without one count as bad; if none has, all are tried as plain version
  // 1 lines.
  if (version == 0)
    for (std::string_view l : lines) checked = checked || CheckedBody(l).has_value();
  for (size_t i = first; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    ++stats.lines;
    std::optional<std::string_view> body = CheckedBody(line);
    if (!body && !checked) body = line;
    if (body && ReadLine(*body)) {
      ++stats.good;
    } else {
      ++stats.bad;
    }
  }
  return stats;
}

// Splits at the last tab and expects exactly eight hex digits after it. The checksum covers the
// text before that tab, not the tab itself, and must stay in step with Serialize. The returned
// view points into `line`.
std::optional<std::string_view> LocalGameServices::CheckedBody(std::string_view line) {
  const size_t tab = line.rfind('\t');
  if (tab == std::string_view::npos || line.size() - tab - 1 != 8) return std::nullopt;
  uint32_t crc = 0;
  const char* cb = line.data() + tab + 1;
  const auto [end, ec] = std::from_chars(cb, cb + 8, crc, 16);
  if (ec != std::errc() || end != cb + 8 || crc != Crc32(line.substr(0, tab))) return std::nullopt;
  return line.substr(0, tab);
}

// Field counts must match exactly, and an unknown kind of line returns false, which Parse counts
// as damage.
bool LocalGameServices::ReadLine(std::string_view body) {
  const auto f = Fields(std::string(body));
  int64_t v = 0, t = 0;
  double p = 0.0;
  if (f[0] == "current" && f.size() == 2 && !CleanName(f[1]).empty()) {
    profile_ = CleanName(f[1]);
  } else if (f[0] == "picture" && f.size() == 2) {
    // A user part (a password) is never kept, whatever an older game wrote.
    const std::string url = web::WithoutUserInfo(f[1]);
    scrubbed_ = scrubbed_ || url != f[1];
    // An address that fails the check is dropped, but the line still counts as read, so it does
    // not mark the file as damaged.
    pictureUrl_ = web::UrlProblem(url).empty() ? url : std::string();
  } else if (f[0] == "score" && f.size() == 4 && !f[1].empty() && !f[2].empty() && ToInt(f[3], v)) {
    // A line read twice (a copy, a duplicated line) never lowers a best score.
    auto& boards = scores_[f[1]];
    auto it = boards.find(f[2]);
    if (it == boards.end() || v > it->second) boards[f[2]] = v;
  } else if (f[0] == "achievement" && f.size() == 5 && !f[1].empty() && !f[2].empty() && ToDouble(f[3], p) &&
             ToInt(f[4], t) && t >= 0) {
    auto& list = achievements_[f[1]];
    // Must be asked before the next line, because list[...] creates the entry.
    const bool known = list.count(f[2]) > 0;
    Progress& pr = list[f[2]];
    const double clamped = std::clamp(p, 0.0, 100.0);
    if (!known || clamped > pr.percent) pr.percent = clamped;
    // Zero means no unlock time is known. Of several times the earliest wins: 500 and then 300
    // leaves 300.
    if (t > 0 && (pr.unlockedAt == 0 || t < pr.unlockedAt)) pr.unlockedAt = t;
  } else {
    return false;
  }
  return true;
}

std::string LocalGameServices::Serialize() const {
  std::string out = std::string(kHeader) + "\n";
  auto line = [&out](const std::string& body) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    out += body + "\t" + crc + "\n";
  };
  line("current\t" + profile_);
  if (!pictureUrl_.empty()) line("picture\t" + pictureUrl_);
  for (const auto& [who, boards] : scores_)
    for (const auto& [board, score] : boards) line("score\t" + who + "\t" + board + "\t" + std::to_string(score));
  for (const auto& [who, list] : achievements_)
    for (const auto& [id, pr] : list) {
      std::ostringstream p;
      // The stream's default precision keeps six significant digits, so 33.333333 is stored as
      // 33.3333.
      p << pr.percent;
      line("achievement\t" + who + "\t" + id + "\t" + p.str() + "\t" + std::to_string(pr.unlockedAt));
    }
  return out;
}

void LocalGameServices::Warn(const std::string& message) {
  Log::Debug(message);
  // The debug log may be silenced; a player still needs to hear once that nothing is kept.
  if (!warned_) {
    warned_ = true;
    std::fprintf(stderr, "elevens: warning: %s\n", message.c_str());
  }
}

// True when nothing went wrong, which includes a memory-only run that writes nothing. On false the
// change stays in memory.
bool LocalGameServices::Save() {
  if (memoryOnly_) return true;
  if (readOnly_) {
    Log::Debug("Game services: not saved, " + FilePath() + " could not be read, so it is not replaced");
    return false;
  }
  std::error_code ec;
  // The error code is not looked at, since a missing folder makes the write below fail and report
  // it.
  fs::create_directories(folder_, ec);
  std::string error;
  // Only this account reads its profile and its records.
  if (!atomic_file::Write(FilePath(), Serialize(), &error, 0600)) {
    Warn("Game services: could not write " + FilePath() + ": " + error);
    return false;
  }
  return true;
}

// False for a name with nothing left after cleaning, and also when saving fails; in the second
// case the new name is already in use in memory.
bool LocalGameServices::SetProfileName(const std::string& name) {
  Load();
  const std::string clean = CleanName(name);
  if (clean.empty()) return false;
  // Needed for more than speed: with equal names the merge would copy the records onto themselves
  // and the erase below would then delete them.
  if (clean == profile_) return true;
  // The new name takes the old one's records, keeping whichever is better per entry.
  for (const auto& [board, score] : scores_[profile_]) {
    int64_t& mine = scores_[clean][board];
    mine = std::max(mine, score);
  }
  for (const auto& [id, pr] : achievements_[profile_]) {
    Progress& mine = achievements_[clean][id];
    if (pr.percent > mine.percent) mine.percent = pr.percent;
    if (pr.unlockedAt > 0 && (mine.unlockedAt == 0 || pr.unlockedAt < mine.unlockedAt)) mine.unlockedAt = pr.unlockedAt;
  }
  // The old records go only after both merges, and profile_ must still hold the old name here.
  scores_.erase(profile_);
  achievements_.erase(profile_);
  profile_ = clean;
  return Save();
}

// An empty address clears the picture, while a refused one leaves the earlier picture in place.
void LocalGameServices::SetPictureUrl(const std::string& url) {
  Load();
  // One line of the file, with no user part; the command line refuses others first.
  const std::string bare = web::WithoutUserInfo(url);
  const std::string problem = bare.empty() ? std::string() : web::UrlProblem(bare);
  if (!problem.empty()) {
    Log::Debug("Game services: the picture address is not kept: " + problem);
    return;
  }
  pictureUrl_ = bare;
  Save();
}

// Calls `done` before returning, and reports success even when the file could not be read.
void LocalGameServices::Authenticate(std::function<void(bool success)> done) {
  Load();
  // The local profile is always there to sign in.
  signedIn_ = true;
  if (debug_) Log::Debug("Game services: signed in as " + profile_);
  if (done) done(true);
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  bool ok = false;
  if (signedIn_ && !leaderboardId.empty()) {
    auto& boards = scores_[profile_];
    // Looking the entry up, rather than comparing with a default of 0, lets a first score that is
    // zero or negative be recorded. An equal score writes nothing and still answers true.
    auto it = boards.find(leaderboardId);
    // A leaderboard keeps each profile's best.
    if (it == boards.end() || score > it->second) {
      boards[leaderboardId] = score;
      ok = Save();
    } else {
      ok = true;
    }
  }
  if (done) done(ok);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) {
  bool ok = false;
  // The comparison of percent with itself is false only for NaN, which clamp would let through.
  if (signedIn_ && !achievementId.empty() && percent == percent) {
    Progress& pr = achievements_[profile_][achievementId];
    const double p = std::clamp(percent, 0.0, 100.0);
    // Worked out before percent is raised, or the first test could not be true. Going from 40 to
    // 30 changes nothing and skips the write; an entry already at 100 without an unlock time still
    // gets one.
    const bool changed = p > pr.percent || (p >= 100.0 && pr.unlockedAt == 0);
    if (p > pr.percent) pr.percent = p;
    if (pr.percent >= 100.0 && pr.unlockedAt == 0) {
      pr.unlockedAt = clock_();
      if (debug_) Log::Debug("Game services: unlocked " + achievementId);
    }
    ok = changed ? Save() : true;
  }
  if (done) done(ok);
}

// Lists the best score of every profile in the file, not just the current one, highest first. Ties
// keep the order of scores_.
std::vector<LocalGameServices::Entry> LocalGameServices::Leaderboard(const std::string& leaderboardId) const {
  std::vector<Entry> out;
  for (const auto& [who, boards] : scores_)
    if (auto it = boards.find(leaderboardId); it != boards.end()) out.push_back({who, it->second});
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
  return out;
}

// Returns a copy for the current profile, empty when it has no progress yet.
std::map<std::string, LocalGameServices::Progress> LocalGameServices::Achievements() const {
  auto it = achievements_.find(profile_);
  return it == achievements_.end() ? std::map<std::string, Progress>{} : it->second;
}

// Loads first so that the screen has the records even if nothing was initialised before. Without a
// screen handler nothing is shown.
void LocalGameServices::ShowLeaderboardUI() {
  Load();
  if (screens_) screens_(Screen::Leaderboard);
}
void LocalGameServices::ShowAchievementsUI() {
  Load();
  if (screens_) screens_(Screen::Achievements);
}
