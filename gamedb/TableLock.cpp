#include "TableLock.h"

#include "ParadoxFormat.h"
#include "PathText.h"

namespace gamedb {

namespace fs = std::filesystem;

TableLock TableLock::Acquire(const fs::path& file, const std::string& table,
                             std::chrono::milliseconds patience) {
  return Take(file, table, patience, true);
}

TableLock TableLock::AcquireToRead(const fs::path& file, const std::string& table) {
  return Take(file, table, kPatience, false);
}

TableLock TableLock::Take(const fs::path& file, const std::string& table,
                          std::chrono::milliseconds patience, bool toWrite) {
  using Outcome = filesafe::TargetLock::Outcome;
  filesafe::TargetLock held;
  std::error_code why;
  switch (filesafe::TargetLock::Take(file, patience, held, why)) {
    case Outcome::Held:
      break;
    case Outcome::NoLockFile:
      if (toWrite) {
        throw TableError(table, {TR_TEXT("gamedb",
                                         "cannot be locked: no lock file can be made "
                                         "beside it (%1), so it cannot be changed "
                                         "there; nothing was written"),
                                 why.message()});
      }
      break;
    case Outcome::Busy:
      throw TableError(table, {TR_TEXT("gamedb",
                                       "is being changed by another program; nothing "
                                       "was written. Try again when that change has "
                                       "finished.")});
    case Outcome::Failed: {
      const fs::path folder = filesafe::LockFileFor(file).parent_path();
      std::error_code ec;
      if (filesafe::sys::IsMissing(why) && !fs::is_directory(folder, ec)) {
        throw TableError(
            table, {TR_TEXT("gamedb", "cannot be locked: its folder %1 does not exist"), folder});
      }
      throw TableError(table, {TR_TEXT("gamedb", "cannot open its lock file %1: %2"),
                               filesafe::LockFileFor(file), why.message()});
    }
  }
  return TableLock(std::move(held));
}

}  // namespace gamedb
