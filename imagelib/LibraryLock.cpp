#include "LibraryLock.h"

#include <stdexcept>
#include <thread>

#include "LibraryRewrite.h"
#include "Message.h"
#include "PathText.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

filesafe::Error CannotLock(const fs::path& file, const filesafe::Message& why) {
  return filesafe::Error(TR_TEXT("imagelib", "Cannot lock file \"%1\". %2"), file, why);
}

filesafe::Error CannotLock(const fs::path& file, const std::error_code& why) {
  if (filesafe::sys::IsMissing(why)) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      return filesafe::Error(TR_TEXT("imagelib", "The folder \"%1\" of \"%2\" does not exist"),
                             folder, file);
    }
  }
  return CannotLock(file, why.message());
}

}  // namespace

std::optional<LibraryLock> LibraryLock::TryAcquire(const fs::path& dataFile) {
  using Outcome = filesafe::TargetLock::Outcome;
  filesafe::TargetLock held;
  std::error_code why;
  // A folder that takes no lock file allows only writes in place, which the lock on the data
  // file below still keeps to one writer.
  switch (filesafe::TargetLock::Take(dataFile, std::chrono::milliseconds(0), held, why)) {
    case Outcome::Held:
    case Outcome::NoLockFile:
      break;
    case Outcome::Busy:
      return std::nullopt;
    case Outcome::Failed:
      throw CannotLock(dataFile, why);
  }
  // A data file that cannot be opened (a new library has none yet) has nothing to guard.
  if (held.AlsoLock(ResolvedPath(dataFile), why) == Outcome::Busy) return std::nullopt;
  LibraryLock lock(std::move(held));
  RecoverRewrite(dataFile);
  return lock;
}

LibraryLock LibraryLock::Acquire(const fs::path& dataFile, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (auto lock = TryAcquire(dataFile)) return std::move(*lock);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw filesafe::Error(TR_TEXT("imagelib",
                                    "The library \"%1\" is being changed by another program; "
                                    "nothing was written. Try again when that change has "
                                    "finished."),
                            dataFile);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void LibraryLock::AlsoLock(const fs::path& newDataFile) {
  std::error_code why;
  if (held_.AlsoLock(newDataFile, why) != filesafe::TargetLock::Outcome::Held) {
    throw why ? CannotLock(newDataFile, why.message())
              : CannotLock(newDataFile,
                           filesafe::Message(TR_TEXT("imagelib", "Another program holds it")));
  }
}

void LibraryLock::RemoveIfNoLibrary(const fs::path& dataFile) {
  std::error_code ec;
  if (!filesafe::sys::StatusOf(dataFile, false, ec) && filesafe::sys::IsMissing(ec)) {
    held_.RemoveLockFile(dataFile);
  }
}

}  // namespace imagelib
