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
  // `table` when another program holds it longer, or when the folder holds no lock file and
  // takes none: nothing can be written there.
  static TableLock Acquire(const std::filesystem::path& file, const std::string& table,
                           std::chrono::milliseconds patience = kPatience);
  // The same for reading a table's files as one set: where the folder takes no lock file no
  // writer can change the table either, and reading goes on without one.
  static TableLock AcquireToRead(const std::filesystem::path& file, const std::string& table);

  TableLock(TableLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TableLock& operator=(TableLock&&) = delete;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  ~TableLock();

 private:
  explicit TableLock(int fd) : fd_(fd) {}
  static TableLock Take(const std::filesystem::path& file, const std::string& table,
                        std::chrono::milliseconds patience, bool toWrite);
  // -1 for a reader where the folder has no lock file and takes none.
  int fd_ = -1;
};

}  // namespace gamedb
