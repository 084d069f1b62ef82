#pragma once
// Putting a table's new bytes in place so that no failure leaves it half-written: the
// complete new file is written beside the old one under a name nobody else has, put on the
// disk, and renamed over the old file; the folder is then synced so the rename lasts.
// Unlike an in-place save there is no fallback that writes over the old bytes: where the
// new file cannot be made, the table is left as it was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TableLock.h"

namespace gamedb {

// Replaces the contents of the existing table file `file` (a symbolic link is followed to
// the file it names) with `bytes`, keeping its mode, owner and group. The caller holds the
// table's lock, so any new file of an earlier writer beside the table belongs to a writer
// that died, and is removed first. Throws TableError naming `table` and the reason; the old
// file is then untouched and no new file is left.
void CommitTableFile(const TableLock& lock, const std::filesystem::path& file,
                     std::span<const uint8_t> bytes, const std::string& table);

// A new file of a table's: its name beside the table file (the file a link names), and its
// bytes.
struct CompanionBytes {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Replaces the existing table file `file` with `bytes` (where given; otherwise the table file
// stays) and the files that belong to it with `companions` (each made where there is none)
// as one change: every new file is written and put on the disk beside its old one, then a
// marker beside the table names them, then they take their places and the marker goes. An
// interruption before the marker leaves the old files, after it the change is finished by
// the next reader or writer that holds the table's lock (FinishInterruptedCommit). Throws
// TableError as CommitTableFile does.
void CommitTableFiles(const TableLock& lock, const std::filesystem::path& file,
                      std::optional<std::span<const uint8_t>> bytes,
                      const std::vector<CompanionBytes>& companions, const std::string& table);

// The marker of a change of the table file `file` and the files that belong to it: beside the
// file a link names, whether or not the file exists yet.
std::filesystem::path TableMarkerPath(const std::filesystem::path& file);

// Whether a change of the table file `file` and its index was begun and not ended (or is
// being made now).
bool InterruptedCommitBeside(const std::filesystem::path& file);

// Finishes the change of a table and its index that a writer began and did not end, if the
// table has one; the caller holds the table's lock.
void FinishInterruptedCommit(const TableLock& lock, const std::filesystem::path& file,
                             const std::string& table);

// Creates `file` or replaces it whole with `bytes` the same way, for files that no table lock
// guards (exported text). An existing file (a symbolic link is followed) keeps its mode,
// owner and group; a new one gets the mode the umask gives. Throws std::runtime_error naming
// `file` and the reason; an existing file is then untouched and no new file is left.
void WriteFileWhole(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// Puts the table file `file` in place the same way whether or not it exists yet: an existing
// file (or a link) is replaced as CommitTableFile replaces it; where there is none, the new
// file appears under that name with the permissions any new file gets, or not at all.
void PutTableFile(const TableLock& lock, const std::filesystem::path& file,
                  std::span<const uint8_t> bytes, const std::string& table);

}  // namespace gamedb
