#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.txt";
constexpr const char* kHeader = "elevens-prefs 1";

// CRC-32 (IEEE) of a line, so a damaged line is told from a good one.
uint32_t Crc32(std::string_view s) {
  uint32_t c = 0xffffffffu;
  for (unsigned char ch : s) {
    c ^= ch;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char ch : key)
    if (ch < 0x20 || ch == 0x7f || ch == '\t') return false;
  return true;
}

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
  if (b == std::string::npos || line.size() - b - 1 != 8) return false;
  const std::string body = line.substr(0, b);
  uint32_t crc = 0;
  const char* cb = line.data() + b + 1;
  if (std::from_chars(cb, cb + 8, crc, 16).ptr != cb + 8 || crc != Crc32(body)) return false;
  const char* vb = line.data() + a + 1;
  const char* ve = line.data() + b;
  if (std::from_chars(vb, ve, value).ptr != ve) return false;
  key = line.substr(0, a);
  return ValidKey(key);
}
}  // namespace

std::string Prefs::DefaultFolder() {
  if (const char* d = std::getenv("ELEVENS_CONFIG_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/') return std::string(x) + "/elevens";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/elevens";
  return ".elevens";
}

void Prefs::Open(const std::string& folder) {
  folder_ = folder;
  open_ = true;
  Load();
}

void Prefs::Close() {
  values_.clear();
  folder_.clear();
  open_ = false;
}

void Prefs::EnsureOpen() {
  if (!open_) Open(DefaultFolder());
}

const std::string& Prefs::Folder() {
  EnsureOpen();
  return folder_;
}

std::string Prefs::FilePath() { return (fs::path(Folder()) / kFileName).string(); }

void Prefs::Load() {
  values_.clear();
  const fs::path path = fs::path(folder_) / kFileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  bool damaged = !in.good();
  std::string line;
  bool first = true;
  int good = 0;
  while (in && std::getline(in, line)) {
    if (first) {
      first = false;
      if (line == kHeader) continue;
      damaged = true;  // no header: still try every line
    }
    std::string key;
    int32_t value = 0;
    if (ParseLine(line, key, value)) {
      values_[key] = value;
      ++good;
    } else if (!line.empty()) {
      damaged = true;
    }
  }
  if (in.bad()) damaged = true;
  if (first && !damaged) damaged = fs::file_size(path, ec) > 0;  // unreadable or empty-but-not
  if (!damaged) return;

  const std::string aside = path.string() + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::rename(path, aside, ec);
  Log::Debug("Preferences file " + path.string() + " was damaged; kept " + std::to_string(good) +
             " readable keys and moved it to " + aside);
  if (!ec) Save();  // write back what could be read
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

void Prefs::SetInt(const std::string& key, int32_t value) {
  EnsureOpen();
  if (!ValidKey(key)) {
    Log::Debug("Preference key rejected (empty or with control characters)");
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Save();
}

void Prefs::DeleteKey(const std::string& key) {
  EnsureOpen();
  if (values_.erase(key) > 0) Save();
}

bool Prefs::Save() {
  EnsureOpen();
  if (memoryOnly_) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path path = fs::path(folder_) / kFileName;
  const std::string tmp = path.string() + ".tmp";
  std::string data = std::string(kHeader) + "\n";
  for (const auto& [k, v] : values_) data += Line(k, v) + "\n";

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Debug("Could not write preferences to " + tmp + ": " + std::strerror(errno));
    return false;
  }
  size_t off = 0;
  bool ok = true;
  while (off < data.size()) {
    const ssize_t w = ::write(fd, data.data() + off, data.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    off += static_cast<size_t>(w);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Debug("Could not write preferences to " + path.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (const int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
