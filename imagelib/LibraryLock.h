#pragma once
// Serialises the changes of one library between programs and windows. Every writer holds
// the library's lock while it writes, so a rewrite's new files always have a live owner
// while the lock is held, and whoever takes the lock may finish or remove what a dead
// writer left. It is the data file's lock file (".NAME.wil.lock" beside it) together with a
// lock on the data file itself.

#include <chrono>
#include <filesystem>
#include <optional>

#include "Lock.h"

namespace imagelib {

class LibraryLock {
 public:
  static constexpr std::chrono::milliseconds kPatience{5000};

  // Waits up to `patience` for the library's lock, then finishes or removes what an
  // earlier writer left. Throws std::runtime_error naming the library when another
  // program holds it longer.
  static LibraryLock Acquire(const std::filesystem::path& dataFile,
                             std::chrono::milliseconds patience = kPatience);
  // The lock when nobody holds it, else nothing.
  static std::optional<LibraryLock> TryAcquire(const std::filesystem::path& dataFile);

  // Locks the new data file of a rewrite before it takes the old one's place, so a writer
  // that can lock only the data file finds the new one locked too until this lock ends.
  void AlsoLock(const std::filesystem::path& newDataFile);
  // Lets go of the old data file before the new one takes its place (a file held open
  // cannot be replaced on Windows); the lock file keeps other writers out meanwhile.
  void LetGoOfOldDataFile(const std::filesystem::path& dataFile) { held_.LetGo(dataFile); }

  // Removes the lock file when the library it was taken for does not exist: a new library
  // that was stopped or refused leaves nothing behind.
  void RemoveIfNoLibrary(const std::filesystem::path& dataFile);

 private:
  explicit LibraryLock(filesafe::TargetLock held) : held_(std::move(held)) {}
  filesafe::TargetLock held_;
};

// The file a path names, through symbolic links: a library's lock and rewrite files lie
// beside the file itself, so a change made through a link lands in the file it names.
inline std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
  return filesafe::Resolved(path);
}

}  // namespace imagelib
