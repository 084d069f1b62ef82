#pragma once
// Serialises the writers of one file between programs and windows. The lock is an advisory
// lock on a hidden file beside the file a path names (".NAME.lock", links followed, so that
// writers through a link and through the file's own name meet at one lock). The lock file
// stays when the lock ends, since removing it then would let two writers lock two different
// files; only a holder removes it (RemoveLockFile), and a taker that finds the file it locked
// gone from the name tries again on the one there now.

#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "System.h"

namespace filesafe {

// The file a path names, through symbolic links; the path itself where that cannot be told.
std::filesystem::path Resolved(const std::filesystem::path& path);
std::filesystem::path LockFileFor(const std::filesystem::path& target);

class TargetLock {
 public:
  enum class Outcome {
    Held,
    // The folder holds no lock file and takes none (`why` says why): nothing is locked, so
    // only readers and writers in place may go on.
    NoLockFile,
    Busy,    // another holder kept it for all the patience given
    Failed,  // `why` says why; a missing folder is one of the missing-file errors
  };

  TargetLock() = default;
  TargetLock(TargetLock&& other) noexcept
      : held_(std::move(other.held_)), lockFile_(other.lockFile_) {
    other.held_.clear();
    other.lockFile_ = false;
  }
  TargetLock& operator=(TargetLock&& other) noexcept;
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  ~TargetLock();

  // Waits up to `patience` for the lock of `target`.
  static Outcome Take(const std::filesystem::path& target, std::chrono::milliseconds patience,
                      TargetLock& lock, std::error_code& why);
  // Locks `file` itself too, for as long as this lock is held: for a writer that can lock only
  // the file (its folder takes no lock file), or a new file about to take a locked one's place.
  // A missing file is Failed with a missing-file error.
  Outcome AlsoLock(const std::filesystem::path& file, std::error_code& why);
  // Lets go of the lock AlsoLock took on `file` (found by its identity), so that a new file
  // may take its place where a file held open cannot be replaced: the lock file keeps other
  // writers out meanwhile. Where no lock file is held, the file's own lock is all there is:
  // it is kept.
  void LetGo(const std::filesystem::path& file);
  // Removes the lock file of `target` while it is held, for a target that is not there (a new
  // file that was never made). Where the system keeps an open file's name, it stays.
  void RemoveLockFile(const std::filesystem::path& target);

 private:
  void Release();
  std::vector<sys::Native> held_;
  bool lockFile_ = false;  // held_[0] is the lock file's
};

}  // namespace filesafe
