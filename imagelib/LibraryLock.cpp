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
  // The data file too: a writer in a folder that takes no lock file (and so allows only
  // writes in place) can lock nothing else, and must still exclude every other writer.
  const int data = ::open(ResolvedPath(dataFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (data >= 0 && ::flock(data, LOCK_EX | LOCK_NB) != 0) {
    ::close(data);
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  LibraryLock lock(fd, data);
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

LibraryLock::LibraryLock(LibraryLock&& other) noexcept
    : fd_(other.fd_), dataFd_(other.dataFd_), newDataFd_(other.newDataFd_) {
  other.fd_ = other.dataFd_ = other.newDataFd_ = -1;
}

LibraryLock& LibraryLock::operator=(LibraryLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    dataFd_ = other.dataFd_;
    newDataFd_ = other.newDataFd_;
    other.fd_ = other.dataFd_ = other.newDataFd_ = -1;
  }
  return *this;
}

void LibraryLock::AlsoLock(const fs::path& newDataFile) {
  const int fd = ::open(newDataFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("Cannot lock file \"" + newDataFile.string() + "\". " +
                             std::strerror(err));
  }
  newDataFd_ = fd;  // the old one stays locked too until it is out of place
}

void LibraryLock::Release() {
  // Closing the last descriptor of each releases its lock.
  for (int fd : {fd_, dataFd_, newDataFd_}) {
    if (fd >= 0) ::close(fd);
  }
  fd_ = dataFd_ = newDataFd_ = -1;
}

LibraryLock::~LibraryLock() {
  Release();
}

}  // namespace imagelib
