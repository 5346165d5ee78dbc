#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Storage.h"

namespace atomic_file {
namespace {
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
}  // namespace

bool Write(const std::string& path, std::string_view data, std::string* error) {
  if (path.empty() || path.back() == '/') {
    if (error) *error = "cannot write '" + path + "': not a file name";
    return false;
  }
  // mkstemp gives a unique name, so two writers never share a temporary file.
  std::string tmpl = path + ".tmp-XXXXXX";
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
  if (::stat(path.c_str(), &st) == 0) {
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
}  // namespace atomic_file
