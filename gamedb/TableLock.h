#pragma once
// Serialises the writers of one table between programs: every writer holds it from the
// check that the table is still what it read until its new file is in place. It is the lock
// file of the table file (".NAME.DB.lock" beside the file a link names).

#include <chrono>
#include <filesystem>
#include <string>

#include "Lock.h"

namespace gamedb {

class TableLock {
 public:
  static constexpr std::chrono::milliseconds kPatience{5000};

  // Waits up to `patience` for the lock of the table file `file`. Throws TableError naming
  // `table` when another program holds it longer, or when the folder holds no lock file and
  // takes none: nothing can be written there.
  static TableLock Acquire(const std::filesystem::path& file, const std::string& table,
                           std::chrono::milliseconds patience = kPatience);
  // The same for reading a table's files as one set: where the folder takes no lock file no
  // writer can change the table either, and reading goes on without one.
  static TableLock AcquireToRead(const std::filesystem::path& file, const std::string& table);

 private:
  explicit TableLock(filesafe::TargetLock held) : held_(std::move(held)) {}
  static TableLock Take(const std::filesystem::path& file, const std::string& table,
                        std::chrono::milliseconds patience, bool toWrite);
  filesafe::TargetLock held_;
};

}  // namespace gamedb
