#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Storage.h"

namespace atomic_file {
namespace {
// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

constexpr const char* kTmpSuffix = ".tmp-XXXXXX";

// `path` + ".tmp-XXXXXX", the file name cut (at a character's boundary) so that the
// whole name still fits the folder's limit: a 250-byte name stays writable.
std::string TemporaryTemplate(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string base = path.substr(start);
  long limit = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = 255;
  const size_t room = static_cast<size_t>(limit) > std::strlen(kTmpSuffix) ? static_cast<size_t>(limit) - std::strlen(kTmpSuffix) : 1;
  if (base.size() > room) {
    size_t cut = room;
    while (cut > 1 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  return path.substr(0, start) + base + kTmpSuffix;
}
}  // namespace

void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string prefix = name + ".tmp-";
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.rfind(prefix, 0) != 0 || file.size() != prefix.size() + 6) continue;
    std::error_code tec;
    if (!it->is_regular_file(tec) || tec) continue;
    const auto t = fs::last_write_time(it->path(), tec);
    if (!tec && now - t > std::chrono::seconds(10)) fs::remove(it->path(), tec);
  }
}

bool Write(const std::string& path, std::string_view data, std::string* error, int wantedMode) {
  if (path.empty() || path.back() == '/') {
    if (error) *error = "cannot write '" + path + "': not a file name";
    return false;
  }
  // mkstemp gives a unique name, so two writers never share a temporary file.
  const std::string tmpl = TemporaryTemplate(path);
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot create a file in " + FolderOf(path), errno);
  const std::string tmp(buf.data());

  auto abandon = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    return Fail(error, what, err);
  };

  // mkstemp makes 0600; keep an existing file's mode, else the usual 0644 less umask.
  struct stat st {};
  mode_t mode;
  if (wantedMode >= 0) {
    mode = static_cast<mode_t>(wantedMode) & 07777;
  } else if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0644 & ~mask;
  }
  // The writer must be able to read its own file back (some runtimes, emscripten's among
  // them, start with a umask of 0777).
  mode |= 0600;
  if (::fchmod(fd, mode) != 0) {
    const int err = errno;
    ::close(fd);
    return abandon("cannot set the mode of " + tmp, err);
  }

  size_t off = 0;
  while (off < data.size()) {
    const ssize_t w = ::write(fd, data.data() + off, data.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return abandon("cannot write " + path, err);
    }
    if (w == 0) {
      ::close(fd);
      return abandon("cannot write " + path, ENOSPC);
    }
    off += static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return abandon("cannot flush " + path + " to disk", err);
  }
  if (::close(fd) != 0) return abandon("cannot close " + path, errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path, errno);

  // The rename is only durable once the folder itself is on disk.
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Fail(error, "cannot open the folder " + folder, errno);
  const bool synced = ::fsync(dfd) == 0;
  const int err = errno;
  ::close(dfd);
  if (!synced && err != EINVAL && err != EROFS) return Fail(error, "cannot flush the folder " + folder, err);
  storage::Committed();
  return true;
}
namespace {
// The oldest copies of `path` + `tag` beyond the newest `keep`; names hold their time, so
// they sort by age.
void DropOldCopies(const std::string& path, const std::string& tag, size_t keep) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string prefix = p.filename().string() + tag;
  std::vector<fs::path> copies;
  std::error_code ec;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) copies.push_back(it->path());
  if (copies.size() <= keep) return;
  // "-2" and later come after the plain name of the same second.
  auto order = [&](const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    if (x.size() != y.size() && x.compare(0, prefix.size() + 15, y, 0, prefix.size() + 15) == 0) return x.size() < y.size();
    return x < y;
  };
  std::sort(copies.begin(), copies.end(), order);
  for (size_t i = 0; i + keep < copies.size(); ++i) fs::remove(copies[i], ec);
}
}  // namespace

// Keeps the damaged bytes under a name no other copy has: two repairs in one second keep both.
bool KeepDamagedCopy(const std::string& path, const std::string& tag, std::string_view bytes, int keepAtMost,
                     std::string& kept, std::string& why) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // After the newest copies of this second: a dropped old name is never taken again, so
  // names keep the order the copies were made in.
  int next = 1;
  {
    namespace fs = std::filesystem;
    const fs::path p(path);
    const std::string base = p.filename().string() + tag + stamp;
    std::error_code ec;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string f = it->path().filename().string();
      if (f == base) next = std::max(next, 2);
      if (f.size() > base.size() + 1 && f.compare(0, base.size() + 1, base + "-") == 0)
        next = std::max(next, std::atoi(f.c_str() + base.size() + 1) + 1);
    }
  }
  for (int n = next; n < next + 1000; ++n) {
    std::string name = path + tag + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      why = std::strerror(errno);
      return false;
    }
    size_t off = 0;
    bool ok = true;
    while (ok && off < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + off, bytes.size() - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        why = std::strerror(w < 0 ? errno : ENOSPC);
        ok = false;
      } else {
        off += static_cast<size_t>(w);
      }
    }
    if (ok && ::fsync(fd) != 0) {
      why = std::strerror(errno);
      ok = false;
    }
    if (::close(fd) != 0 && ok) {
      why = std::strerror(errno);
      ok = false;
    }
    if (!ok) {
      ::unlink(name.c_str());
      return false;
    }
    kept = name;
    if (keepAtMost > 0) DropOldCopies(path, tag, static_cast<size_t>(keepAtMost));
    return true;
  }
  why = "too many damaged copies";
  return false;
}


}  // namespace atomic_file
