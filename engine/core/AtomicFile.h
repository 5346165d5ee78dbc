#pragma once
// Whole-file replacement that a crash or a full disk cannot half-do: the old file stays
// until the new one is complete and on disk.
#include <string>
#include <string_view>

namespace atomic_file {
// Writes `data` to a temporary file beside `path`, checks every write, fsyncs, closes,
// renames it over `path` and fsyncs the folder. On any failure returns false, sets
// `*error` (when given) to a readable reason, removes the temporary file and leaves
// the old file untouched. `mode` < 0 keeps an existing file's mode (else 0644 less the
// umask); a player's own data passes 0600 so that no other account can read it.
// The temporary name is `path` + ".tmp-XXXXXX", its file name shortened when that would
// not fit the folder's longest name.
bool Write(const std::string& path, std::string_view data, std::string* error, int mode = -1);
// Removes temporary files of `name` left in `folder` by a run killed mid-write; young
// ones may belong to a second copy of the game writing right now.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name);
// Keeps `bytes` as `path` + `tag` + the local time, under a name no other copy has (two
// in one second keep both); with `keepAtMost` > 0 only that many of the newest stay.
// False with `why` set when the copy cannot be written.
bool KeepDamagedCopy(const std::string& path, const std::string& tag, std::string_view bytes, int keepAtMost,
                     std::string& kept, std::string& why);
}  // namespace atomic_file
