#pragma once
// Another process that holds a table's lock file, for the tests of writers that must wait.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

// Takes `lockFile`'s lock in a child process, says so through a pipe, and holds it for
// `hold` (or until it is killed). The child's pid, or -1 when it could not take the lock.
inline pid_t HoldLock(const std::filesystem::path& lockFile, std::chrono::milliseconds hold) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
    if (::write(ready[1], "x", 1) != 1) _exit(1);
    std::this_thread::sleep_for(hold);
    _exit(0);
  }
  char c;
  const bool locked = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  ::close(ready[1]);
  return locked ? child : -1;
}
