#pragma once
// Serialises the writers of one table between programs: every writer holds it from the
// check that the table is still what it read until its new file is in place. It is an
// advisory lock on "<table file>.lock" beside the file a link names; the lock file stays,
// since removing it would let two writers lock two different files.

#include <chrono>
#include <filesystem>
#include <string>

namespace gamedb {

class TableLock {
 public:
  static constexpr std::chrono::milliseconds kPatience{5000};

  // Waits up to `patience` for the lock of the table file `file`. Throws TableError naming
  // `table` when another program holds it longer.
  static TableLock Acquire(const std::filesystem::path& file, const std::string& table,
                           std::chrono::milliseconds patience = kPatience);

  TableLock(TableLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TableLock& operator=(TableLock&&) = delete;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  ~TableLock();

 private:
  explicit TableLock(int fd) : fd_(fd) {}
  // -1 where the folder has no lock file and takes none: nobody can put a new table there
  // either, so there is no writer to wait for.
  int fd_ = -1;
};

}  // namespace gamedb
