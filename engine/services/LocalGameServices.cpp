/*
 * Plays the part of an online game service with one tab-separated text file and in-memory maps of
 * scores and achievements keyed by profile name. Load fills the maps once, changes are made in
 * memory, and Save rewrites the whole file from them. Authenticate must come before scores or
 * progress are reported, since it loads the records and sets the flag those calls check. The
 * leaderboard and achievement screens are drawn by a callback, if one is set.
 */
#include "engine/services/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
// Must equal the file's first line exactly, or Load reads none of the records below it.
constexpr const char* kHeader = "elevens-services 1";
constexpr size_t kMaxName = 32;

// Drops ASCII control characters, which include the tab and newline that separate fields and
// records in the file, then limits the length to 32 bytes and trims spaces at both ends. The
// result can be empty, and callers check for that.
std::string CleanName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
  // Cut by character: never leave half of a UTF-8 sequence.
  if (out.size() > kMaxName) {
    // Steps back while the first byte to be cut is a UTF-8 continuation byte. With a two-byte
    // character at indexes 31 and 32, cut moves from 32 to 31 and the whole character goes.
    size_t cut = kMaxName;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

// Returns at least one field, even for an empty line, so Load can read f[0] without a check. Empty
// fields are kept: "a", two tabs and "b" give three fields.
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

// The whole string must be a decimal number within range; `out` is left untouched on failure.
bool ToInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}
bool ToDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // NaN is the one value not equal to itself, so this refuses it; infinities pass and are clamped
  // by Load.
  if (*end != '\0' || !(v == v)) return false;
  out = v;
  return true;
}
}  // namespace

LocalGameServices::LocalGameServices(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = DefaultFolder();
  clock_ = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

// The first usable variable wins. XDG_DATA_HOME counts only as an absolute path, and with none set
// the folder is relative to the working directory.
std::string LocalGameServices::DefaultFolder() {
  if (const char* d = std::getenv("ELEVENS_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && x[0] == '/') return std::string(x) + "/elevens";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/elevens";
  return "elevens-data";
}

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

std::string LocalGameServices::FilePath() const { return folder_ + "/services.txt"; }

void LocalGameServices::Initialize(const GameServicesConfig&) {
  initialized_ = true;
  Load();
}

// Runs once per object, so methods can call it freely without overwriting newer changes in memory.
// The account name is the profile until a "current" line replaces it.
void LocalGameServices::Load() {
  if (loaded_) return;
  loaded_ = true;
  profile_ = AccountName();
  std::ifstream in(FilePath());
  if (!in) return;  // a first run
  std::string line;
  // With a missing or different header the loop is skipped and the file counts as one bad line,
  // which is enough to have it copied aside.
  bool headerOk = std::getline(in, line) && line == kHeader;
  int bad = headerOk ? 0 : 1;
  while (headerOk && std::getline(in, line)) {
    const auto f = Fields(line);
    int64_t v = 0;
    double p = 0.0;
    if (f[0] == "current" && f.size() == 2 && !CleanName(f[1]).empty()) {
      profile_ = CleanName(f[1]);
    } else if (f[0] == "picture" && f.size() == 2) {
      pictureUrl_ = f[1];
    } else if (f[0] == "score" && f.size() == 4 && ToInt(f[3], v)) {
      scores_[f[1]][f[2]] = v;
    } else if (f[0] == "achievement" && f.size() == 5 && ToDouble(f[3], p) && ToInt(f[4], v)) {
      achievements_[f[1]][f[2]] = {std::clamp(p, 0.0, 100.0), v};
    } else if (!line.empty()) {
      ++bad;
    }
  }
  if (bad > 0) {
    // Keep the damaged file for a look later; play goes on with what could be read.
    const std::string aside = FilePath() + ".damaged";
    std::error_code ec;
    fs::copy_file(FilePath(), aside, fs::copy_options::overwrite_existing, ec);
    Log::Debug("Game services: " + FilePath() + " had " + std::to_string(bad) + " unreadable lines; a copy is at " +
               aside);
  }
}

// Writes every profile's records, not just the current one's. A failure to create the folder is
// not checked here, because the write that follows then fails and reports it.
bool LocalGameServices::Save() {
  if (memoryOnly_) return true;
  std::ostringstream out;
  out << kHeader << "\n";
  out << "current\t" << profile_ << "\n";
  if (!pictureUrl_.empty()) out << "picture\t" << pictureUrl_ << "\n";
  for (const auto& [who, boards] : scores_)
    for (const auto& [board, score] : boards) out << "score\t" << who << "\t" << board << "\t" << score << "\n";
  for (const auto& [who, list] : achievements_)
    for (const auto& [id, pr] : list)
      out << "achievement\t" << who << "\t" << id << "\t" << pr.percent << "\t" << pr.unlockedAt << "\n";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::string error;
  if (!atomic_file::Write(FilePath(), out.str(), &error)) {
    Log::Debug("Game services: could not write " + FilePath() + ": " + error);
    return false;
  }
  return true;
}

bool LocalGameServices::SetProfileName(const std::string& name) {
  Load();
  const std::string clean = CleanName(name);
  if (clean.empty()) return false;
  if (clean == profile_) return true;
  // The new name takes the old one's records, keeping whichever is better per entry.
  for (const auto& [board, score] : scores_[profile_]) {
    int64_t& mine = scores_[clean][board];
    mine = std::max(mine, score);
  }
  // Progress keeps the higher percentage and the earlier unlock time, where 0 means not unlocked.
  // Merging 100 percent unlocked at 500 into 40 percent with time 0 gives 100 and 500.
  for (const auto& [id, pr] : achievements_[profile_]) {
    Progress& mine = achievements_[clean][id];
    if (pr.percent > mine.percent) mine.percent = pr.percent;
    if (pr.unlockedAt > 0 && (mine.unlockedAt == 0 || pr.unlockedAt < mine.unlockedAt)) mine.unlockedAt = pr.unlockedAt;
  }
  scores_.erase(profile_);
  achievements_.erase(profile_);
  profile_ = clean;
  return Save();
}

void LocalGameServices::SetPictureUrl(const std::string& url) {
  Load();
  // One line of the file: no control characters, and a sane length.
  const bool clean = url.size() <= 2048 && std::none_of(url.begin(), url.end(), [](char c) {
                       const auto u = static_cast<unsigned char>(c);
                       return u < 0x20 || u == 0x7f;
                     });
  // A refused address clears the stored one instead of keeping the previous picture.
  pictureUrl_ = clean ? url : std::string();
  Save();
}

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
    auto it = boards.find(leaderboardId);
    // A leaderboard keeps each profile's best.
    if (it == boards.end() || score > it->second) {
      boards[leaderboardId] = score;
      ok = Save();
    } else {
      // A score that does not beat the best still counts as accepted, with no write.
      ok = true;
    }
  }
  if (done) done(ok);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) {
  bool ok = false;
  if (signedIn_ && !achievementId.empty() && percent == percent) {
    Progress& pr = achievements_[profile_][achievementId];
    const double p = std::clamp(percent, 0.0, 100.0);
    // Worked out before pr is modified, since afterwards the comparison would find nothing new.
    // From 40 percent, a report of 30 changes nothing and skips the write, while 100 raises the
    // value and stamps the unlock time.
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

// Highest score first; the stable sort leaves equal scores in the order scores_ yields them.
std::vector<LocalGameServices::Entry> LocalGameServices::Leaderboard(const std::string& leaderboardId) const {
  std::vector<Entry> out;
  for (const auto& [who, boards] : scores_)
    if (auto it = boards.find(leaderboardId); it != boards.end()) out.push_back({who, it->second});
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
  return out;
}

std::map<std::string, LocalGameServices::Progress> LocalGameServices::Achievements() const {
  auto it = achievements_.find(profile_);
  return it == achievements_.end() ? std::map<std::string, Progress>{} : it->second;
}

void LocalGameServices::ShowLeaderboardUI() {
  // Loads first, so a screen opened before sign-in still has the saved records to show.
  Load();
  if (screens_) screens_(Screen::Leaderboard);
}
void LocalGameServices::ShowAchievementsUI() {
  Load();
  if (screens_) screens_(Screen::Achievements);
}
