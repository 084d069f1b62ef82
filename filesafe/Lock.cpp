#include "Lock.h"

#include <thread>

#include "PathText.h"

namespace filesafe {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec || resolved.empty() ? path : resolved;
}

fs::path LockFileFor(const fs::path& target) {
  const fs::path file = Resolved(target);
  return file.parent_path() / PathFromText("." + PathText(file.filename()) + ".lock");
}

TargetLock& TargetLock::operator=(TargetLock&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = std::move(other.held_);
    lockFile_ = other.lockFile_;
    other.held_.clear();
    other.lockFile_ = false;
  }
  return *this;
}

TargetLock::~TargetLock() {
  Release();
}

void TargetLock::Release() {
  // Closing each file releases its lock.
  for (sys::Native file : held_) {
    std::error_code ignored;
    sys::Close(file, ignored);
  }
  held_.clear();
  lockFile_ = false;
}

TargetLock::Outcome TargetLock::Take(const fs::path& target, std::chrono::milliseconds patience,
                                     TargetLock& lock, std::error_code& why) {
  const fs::path lockFile = LockFileFor(target);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    why.clear();
    const sys::Native file = sys::OpenLockFile(lockFile, why);
    if (file == sys::kNone) {
      return sys::IsRefusal(why) ? Outcome::NoLockFile : Outcome::Failed;
    }
    TargetLock taken;
    taken.held_.push_back(file);
    taken.lockFile_ = true;
    while (!sys::TryLock(file, why)) {
      if (why) return Outcome::Failed;
      if (std::chrono::steady_clock::now() >= deadline) return Outcome::Busy;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A holder may have removed the file meanwhile: a lock on it keeps out no one who comes
    // after, who makes a new one.
    std::error_code ec;
    const auto locked = sys::StatusOfOpen(file, ec);
    const auto named = sys::StatusOf(lockFile, false, ec);
    if (!locked || (named && named->stamp.SameFile(locked->stamp))) {
      lock = std::move(taken);
      return Outcome::Held;
    }
  }
}

void TargetLock::RemoveLockFile(const fs::path& target) {
  if (!lockFile_) return;
  std::error_code ignored;
  fs::remove(LockFileFor(target), ignored);
}

TargetLock::Outcome TargetLock::AlsoLock(const fs::path& file, std::error_code& why) {
  why.clear();
  const sys::Native opened = sys::OpenExisting(file, sys::Access::Read, why);
  if (opened == sys::kNone) return Outcome::Failed;
  if (!sys::TryLock(opened, why)) {
    std::error_code ignored;
    sys::Close(opened, ignored);
    return why ? Outcome::Failed : Outcome::Busy;
  }
  held_.push_back(opened);
  return Outcome::Held;
}

void TargetLock::LetGo(const fs::path& file) {
  if (!lockFile_) return;
  std::error_code ec;
  const std::optional<sys::Status> named = sys::StatusOf(file, true, ec);
  if (!named) return;  // nothing there to hold
  for (size_t i = 1; i < held_.size(); ++i) {
    const std::optional<sys::Status> held = sys::StatusOfOpen(held_[i], ec);
    if (held && held->stamp.SameFile(named->stamp)) {
      sys::Close(held_[i], ec);
      held_.erase(held_.begin() + std::ptrdiff_t(i));
      return;
    }
  }
}

}  // namespace filesafe
