#pragma once
// Files a program is asked to write (reports, pictures): a regular file is replaced
// whole through atomic_file::Write; an existing device or pipe (/dev/stdout, a FIFO,
// /dev/full) cannot be renamed over, so it is written in place. Either way every write
// and the close are checked.
#include <string>
#include <string_view>

namespace output_file {
// False with `*error` (when given) set to a readable reason when any step fails.
bool Write(const std::string& path, std::string_view data, std::string* error);
}  // namespace output_file
