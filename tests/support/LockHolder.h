#pragma once
// Another program that holds a lock file, for the tests of writers that must wait. On POSIX it
// is a child process. On Windows it is a thread with a handle of its own: a lock there belongs
// to the handle that took it, so this process's writers are held off by it as by another
// program.

#include <chrono>
#include <filesystem>
#include <thread>

#ifdef _WIN32
#include <condition_variable>
#include <future>
#include <mutex>

#include "System.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Takes the lock of `lockFile` (made where missing) and holds it for `hold`, or until let go.
class LockHolder {
 public:
  LockHolder(const std::filesystem::path& lockFile, std::chrono::milliseconds hold);
  ~LockHolder() { LetGo(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether it took the lock.
  bool Holds() const { return holds_; }
  // Until the hold has passed and the lock is free again.
  void Wait();
  // Frees the lock at once.
  void LetGo();

 private:
  bool holds_ = false;
#ifdef _WIN32
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
#else
  pid_t child_ = -1;
#endif
};

#ifdef _WIN32

inline LockHolder::LockHolder(const std::filesystem::path& lockFile,
                              std::chrono::milliseconds hold) {
  std::promise<bool> taken;
  std::future<bool> told = taken.get_future();
  thread_ = std::thread([this, lockFile, hold, taken = std::move(taken)]() mutable {
    std::error_code ec;
    const filesafe::sys::Native file = filesafe::sys::OpenLockFile(lockFile, ec);
    const bool locked = file != filesafe::sys::kNone && filesafe::sys::TryLock(file, ec);
    taken.set_value(locked);
    if (locked) {
      std::unique_lock lock(mutex_);
      stop_.wait_for(lock, hold, [this] { return stopping_; });
    }
    if (file != filesafe::sys::kNone) filesafe::sys::Close(file, ec);
  });
  holds_ = told.get();
}

inline void LockHolder::Wait() {
  if (thread_.joinable()) thread_.join();
}

inline void LockHolder::LetGo() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  Wait();
}

#else

inline LockHolder::LockHolder(const std::filesystem::path& lockFile,
                              std::chrono::milliseconds hold) {
  int ready[2];
  if (::pipe(ready) != 0) return;
  child_ = ::fork();
  if (child_ == 0) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
    if (::write(ready[1], "x", 1) != 1) _exit(1);
    std::this_thread::sleep_for(hold);
    _exit(0);
  }
  char c;
  holds_ = child_ > 0 && ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  ::close(ready[1]);
}

inline void LockHolder::Wait() {
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
  child_ = -1;
}

inline void LockHolder::LetGo() {
  if (child_ > 0) ::kill(child_, SIGKILL);
  Wait();
}

#endif
