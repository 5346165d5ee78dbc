#pragma once
// Where saved files become lasting. On the desktop a file is lasting once renamed into
// place and flushed; in the browser the files live in memory and are copied to the
// browser's persistent storage after each complete replacement, all of them in one
// transaction, so a tab closed during a save keeps the old or the new copy.
namespace storage {
// Called after a file has been replaced completely.
void Committed();
}  // namespace storage
