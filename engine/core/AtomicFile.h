#pragma once
// Whole-file replacement that a crash or a full disk cannot half-do: the old file stays
// until the new one is complete and on disk.
#include <string>
#include <string_view>

namespace atomic_file {
// Writes `data` to a temporary file beside `path`, checks every write, fsyncs, closes,
// renames it over `path` and fsyncs the folder. On any failure returns false, sets
// `*error` (when given) to a readable reason, removes the temporary file and leaves
// the old file untouched.
bool Write(const std::string& path, std::string_view data, std::string* error);
}  // namespace atomic_file
