#include "TableLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "ParadoxFormat.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

// Beside the file a link names, so that writers through a link and through the file's own
// name meet at one lock.
fs::path LockPath(const fs::path& file) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(file, ec);
  return (ec || resolved.empty() ? file : resolved).string() + ".lock";
}

}  // namespace

TableLock TableLock::Acquire(const fs::path& file, const std::string& table,
                             std::chrono::milliseconds patience) {
  return Take(file, table, patience, true);
}

TableLock TableLock::AcquireToRead(const fs::path& file, const std::string& table) {
  return Take(file, table, kPatience, false);
}

TableLock TableLock::Take(const fs::path& file, const std::string& table,
                          std::chrono::milliseconds patience, bool toWrite) {
  const fs::path path = LockPath(file);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access, so an existing lock file in a folder we cannot write to
  // still serves.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int refused = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == EACCES)) {
      if (!toWrite) return TableLock(-1);
      throw TableError(table, std::string("cannot be locked: no lock file can be made beside "
                                          "it (") +
                                  std::strerror(refused) +
                                  "), so it cannot be changed there; nothing was written");
    }
  }
  if (fd < 0) {
    throw TableError(table,
                     "cannot open its lock file " + path.string() + ": " + std::strerror(errno));
  }
  TableLock lock(fd);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      throw TableError(table, std::string("cannot lock it: ") + std::strerror(errno));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw TableError(table,
                       "is being changed by another program; nothing was written. Try again "
                       "when that change has finished.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return lock;
}

TableLock::~TableLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace gamedb
