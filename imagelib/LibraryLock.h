#pragma once
// Serialises the changes of one library between programs and windows. Every writer holds
// the library's lock while it writes, so a rewrite's new files always have a live owner
// while the lock is held, and whoever takes the lock may finish or remove what a dead
// writer left. The lock is an advisory lock on "<data file>.lock" beside the library; the
// lock file stays, since removing it would let two writers lock two different files.

#include <chrono>
#include <filesystem>
#include <optional>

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

  LibraryLock(LibraryLock&& other) noexcept;
  LibraryLock& operator=(LibraryLock&& other) noexcept;
  LibraryLock(const LibraryLock&) = delete;
  LibraryLock& operator=(const LibraryLock&) = delete;
  ~LibraryLock();

 private:
  LibraryLock(int fd, int dataFd) : fd_(fd), dataFd_(dataFd) {}
  void Release();
  // -1 where the folder holds no lock file and none can be made.
  int fd_ = -1;
  // -1 where the data file does not exist yet (a new library).
  int dataFd_ = -1;
  int newDataFd_ = -1;  // a rewrite's new data file, once it is about to take the place
};

std::filesystem::path LockPathFor(const std::filesystem::path& dataFile);
// The file a path names, through symbolic links: a library's lock and rewrite files lie
// beside the file itself, so a change made through a link lands in the file it names.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

}  // namespace imagelib
