/*
 * Keeps integer preferences in a small text file, with a checksum on each entry so damage is found
 * line by line. Reads and writes by key open the store on first use, and opening loads the file
 * into two maps: the working values and the values the file is known to hold. A change goes to the
 * working map first and then rewrites the whole file; the second map follows once that write
 * succeeds. Loading decides whether later saves may touch the file, and a damaged file is
 * rewritten from its good lines before its old bytes are set aside.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/AtomicFile.h"
#include "engine/core/Crc32.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.txt";
constexpr const char* kHeader = "elevens-prefs 1";

// A tab or newline inside a key would break the line format, so control characters are refused.
// Reading bytes as unsigned lets those from 0x80 up pass, so UTF-8 keys work.
bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char ch : key)
    if (ch < 0x20 || ch == 0x7f || ch == '\t') return false;
  return true;
}

// The checksum covers key, tab and value together, so a value moved to another key fails the
// check. Padding to eight digits matches the fixed width ParseLine demands.
std::string Line(const std::string& key, int32_t value) {
  std::string body = key + "\t" + std::to_string(value);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
  return body + "\t" + crc;
}

// Parses "key<TAB>value<TAB>crc"; false for anything else.
bool ParseLine(const std::string& line, std::string& key, int32_t& value) {
  const size_t a = line.find('\t');
  if (a == std::string::npos || a == 0) return false;
  const size_t b = line.find('\t', a + 1);
  // For "vol<TAB>7<TAB>" and eight digits, a is 3, b is 5 and the size is 14, so 14 - 5 - 1 = 8
  // passes. A line cut short fails here.
  if (b == std::string::npos || line.size() - b - 1 != 8) return false;
  const std::string body = line.substr(0, b);
  uint32_t crc = 0;
  const char* cb = line.data() + b + 1;
  if (std::from_chars(cb, cb + 8, crc, 16).ptr != cb + 8 || crc != Crc32(body)) return false;
  const char* vb = line.data() + a + 1;
  const char* ve = line.data() + b;
  // A number that does not fit is damage, never another number.
  const auto [vend, vec] = std::from_chars(vb, ve, value);
  // The parse must end exactly at the second tab, so "7x" is refused even when its checksum
  // matches. By now value may already be written, so callers use it only on true.
  if (vec != std::errc() || vend != ve || vb == ve) return false;
  key = line.substr(0, a);
  return ValidKey(key);
}

// The map iterates in key order, so equal contents give identical bytes. An empty map still yields
// the header line.
std::string Serialize(const std::map<std::string, int32_t>& values) {
  std::string data = std::string(kHeader) + "\n";
  for (const auto& [k, v] : values) data += Line(k, v) + "\n";
  return data;
}

enum class ReadResult { kRead, kMissing, kUnreadable };

ReadResult ReadWhole(const std::string& path, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A path whose parent is not a directory counts as missing too, which leads to an empty store
    // rather than a read-only one.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::kMissing;
    why = std::strerror(errno);
    return ReadResult::kUnreadable;
  }
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal may interrupt the read before any data arrives; that is no failure, so it tries
      // again.
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::kRead;
}

}  // namespace

std::string Prefs::HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  // No HOME (a service, `env -i`): the password database still knows.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string Prefs::DefaultFolder() {
  if (const char* d = std::getenv("ELEVENS_CONFIG_DIR"); d && *d) return d;
  // A relative XDG_CONFIG_HOME is ignored, since it would make the folder depend on the working
  // directory.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/') return std::string(x) + "/elevens";
  if (const std::string h = HomeFolder(); !h.empty()) return h + "/.config/elevens";
  return ".elevens";
}

void Prefs::Open(const std::string& folder) {
  folder_ = folder;
  open_ = true;
  Load();
}

// Memory-only mode is left as set, while the one-time warning is armed again.
void Prefs::Close() {
  values_.clear();
  saved_.clear();
  folder_.clear();
  lastError_.clear();
  open_ = false;
  stored_ = true;
  readOnly_ = false;
  warned_ = false;
}

void Prefs::EnsureOpen() {
  if (!open_) Open(DefaultFolder());
}

const std::string& Prefs::Folder() {
  EnsureOpen();
  return folder_;
}

std::string Prefs::FilePath() { return (fs::path(Folder()) / kFileName).string(); }

bool Prefs::Stored() { return stored_; }
const std::string& Prefs::LastError() { return lastError_; }

void Prefs::Warn(const std::string& message) {
  lastError_ = message;
  Log::Debug(message);
  // The debug log may be silenced; a player still needs to hear once that nothing is kept.
  if (!warned_) {
    warned_ = true;
    std::fprintf(stderr, "elevens: warning: %s\n", message.c_str());
  }
}

void Prefs::Load() {
  values_.clear();
  saved_.clear();
  stored_ = true;
  readOnly_ = false;
  lastError_.clear();
  const std::string path = (fs::path(folder_) / kFileName).string();
  atomic_file::RemoveStaleTemporaries(folder_, kFileName);
  std::string bytes, why;
  switch (ReadWhole(path, bytes, why)) {
    case ReadResult::kMissing:
      // No file is a normal first run: the store is empty, counts as stored, and stays writable.
      return;
    case ReadResult::kUnreadable:
      // Save checks this flag and refuses, so a file whose contents are unknown is not overwritten
      // with an empty map.
      readOnly_ = true;
      Warn("Preferences file " + path + " cannot be read (" + why +
           "); it is left as it is and nothing is saved this run");
      return;
    case ReadResult::kRead:
      break;
  }
  bool damaged = false;
  int good = 0;
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    const bool complete = nl != std::string::npos;
    // The unfinished last line is still tried, since its checksum shows whether it is whole. With
    // 20 bytes, nl becomes 20 and pos 21, which ends the loop.
    if (!complete) nl = bytes.size();
    const std::string line = bytes.substr(pos, nl - pos);
    pos = nl + 1;
    if (!complete) damaged = true;  // every line the store writes ends in a newline
    if (first) {
      first = false;
      if (line == kHeader) continue;
      damaged = true;  // no header: still try every line
    }
    std::string key;
    int32_t value = 0;
    if (ParseLine(line, key, value)) {
      // When a key appears twice the later line wins, though both add to the count in the log.
      values_[key] = value;
      ++good;
    } else if (!line.empty()) {
      damaged = true;
    }
  }
  if (!bytes.empty() && first) damaged = true;
  saved_ = values_;  // a damaged line holds nothing that can be read back
  if (!damaged) return;
  if (memoryOnly_) {
    Log::Debug("Preferences file " + path + " is damaged; kept " + std::to_string(good) +
               " readable keys in memory and left the file as it is");
    return;
  }

  // The repaired file goes in first: a kill from here on leaves the old or the new file,
  // and the damaged copy is only kept once the good data is safe.
  std::string error;
  if (!atomic_file::Write(path, Serialize(values_), &error, 0600)) {
    readOnly_ = true;
    Warn("Preferences file " + path + " is damaged and could not be repaired (" + error +
         "); it is left as it is and nothing is saved this run");
    return;
  }
  std::string kept;
  // The copy is made from the bytes read earlier, because the file at path already holds the
  // repaired data.
  if (atomic_file::KeepDamagedCopy(path, ".bad-", bytes, 0, kept, why))
    Log::Debug("Preferences file " + path + " was damaged; kept " + std::to_string(good) +
               " readable keys, wrote them back and kept the damaged file as " + kept);
  else
    Log::Debug("Preferences file " + path + " was damaged; kept " + std::to_string(good) +
               " readable keys and wrote them back, but the damaged copy could not be kept (" + why + ")");
}

int32_t Prefs::StoredInt(const std::string& key, int32_t fallback) {
  EnsureOpen();
  auto it = saved_.find(key);
  return it == saved_.end() ? fallback : it->second;
}

int32_t Prefs::GetInt(const std::string& key, int32_t fallback) {
  EnsureOpen();
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::HasKey(const std::string& key) {
  EnsureOpen();
  return values_.count(key) > 0;
}

int32_t Prefs::SaturatingAdd(int32_t value, int32_t delta) {
  // Adding in 64 bits cannot overflow: 2147483647 + 1 gives 2147483648, which is then held at
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + delta;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void Prefs::SetInt(const std::string& key, int32_t value) { SetInts({{key, value}}); }

bool Prefs::SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
  EnsureOpen();
  bool changed = false;
  for (const auto& [key, value] : values) {
    if (!ValidKey(key)) {
      Log::Debug("Preference key rejected (empty or with control characters)");
      // A bad key is skipped alone; the other pairs are still set and saved.
      continue;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) continue;
    values_[key] = value;
    changed = true;
  }
  // Nothing changed means no write, and the answer is how the last save went. Repeating a value
  // after a failed save therefore returns false without another attempt.
  return changed ? Save() : stored_;
}

void Prefs::DeleteKey(const std::string& key) {
  EnsureOpen();
  if (values_.erase(key) > 0) Save();
}

bool Prefs::Save() {
  EnsureOpen();
  if (memoryOnly_) return true;
  const std::string path = (fs::path(folder_) / kFileName).string();
  if (readOnly_) {
    // This goes to the log alone, so LastError keeps the reason found while loading.
    stored_ = false;
    Log::Debug("Preferences not saved: " + path + " could not be read, so it is not replaced");
    return false;
  }
  std::error_code ec;
  // An existing folder is not an error here.
  fs::create_directories(folder_, ec);
  if (ec) {
    stored_ = false;
    Warn("Preferences not saved: cannot create the folder " + folder_ + ": " + ec.message());
    return false;
  }
  std::string error;
  if (!atomic_file::Write(path, Serialize(values_), &error, 0600)) {
    stored_ = false;
    Warn("Preferences not saved: " + error);
    return false;
  }
  stored_ = true;
  // Updated only after the write succeeded, so StoredInt keeps giving the file's values after a
  // failure.
  saved_ = values_;
  return true;
}
