#pragma once
// Putting a table's new bytes in place so that no failure leaves it half-written: the
// complete new file is written beside the old one under a name nobody else has, put on the
// disk, and renamed over the old file; the folder is then synced so the rename lasts.
// Unlike an in-place save there is no fallback that writes over the old bytes: where the
// new file cannot be made, the table is left as it was.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "TableLock.h"

namespace gamedb {

// Replaces the contents of the existing table file `file` (a symbolic link is followed to
// the file it names) with `bytes`, keeping its mode, owner and group. The caller holds the
// table's lock, so any new file of an earlier writer beside the table belongs to a writer
// that died, and is removed first. Throws TableError naming `table` and the reason; the old
// file is then untouched and no new file is left.
void CommitTableFile(const TableLock& lock, const std::filesystem::path& file,
                     std::span<const uint8_t> bytes, const std::string& table);

}  // namespace gamedb
