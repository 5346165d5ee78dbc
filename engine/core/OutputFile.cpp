/*
 * Sends regular files, directories and paths that stat fails on to atomic_file::Write, and writes
 * other existing targets directly, in a loop because one write may take only part of the data.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/AtomicFile.h"

namespace output_file {
namespace {
bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}
}  // namespace

bool Write(const std::string& path, std::string_view data, std::string* error) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    return atomic_file::Write(path, data, error);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open " + path, errno);
  size_t off = 0;
  while (off < data.size()) {
    const ssize_t w = ::write(fd, data.data() + off, data.size() - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full device; errno is saved
      // before close can overwrite it.
      const int err = w < 0 ? errno : ENOSPC;
      ::close(fd);
      return Fail(error, "cannot write " + path, err);
    }
    off += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) return Fail(error, "cannot close " + path, errno);
  return true;
}
}  // namespace output_file
