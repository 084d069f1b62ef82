#include "LibraryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "LibraryRewrite.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

// The lock file's descriptor: made when missing, or only opened where the folder cannot
// take new files (flock needs no write access).
int OpenLockFile(const fs::path& lockPath) {
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == EACCES)) return -1;
  }
  if (fd < 0) {
    throw std::runtime_error("Cannot open file \"" + lockPath.string() + "\". " +
                             std::strerror(errno));
  }
  return fd;
}

}  // namespace

fs::path ResolvedPath(const fs::path& path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec || resolved.empty() ? path : resolved;
}

fs::path LockPathFor(const fs::path& dataFile) {
  return fs::path(ResolvedPath(dataFile).string() + ".lock");
}

std::optional<LibraryLock> LibraryLock::TryAcquire(const fs::path& dataFile) {
  const int fd = OpenLockFile(LockPathFor(dataFile));
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  LibraryLock lock(fd);
  RecoverRewrite(dataFile);
  return lock;
}

LibraryLock LibraryLock::Acquire(const fs::path& dataFile, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (auto lock = TryAcquire(dataFile)) return std::move(*lock);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error("The library \"" + dataFile.string() +
                               "\" is being changed by another program; nothing was written. "
                               "Try again when that change has finished.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

LibraryLock::LibraryLock(LibraryLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

LibraryLock& LibraryLock::operator=(LibraryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

LibraryLock::~LibraryLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace imagelib
