#include "TableCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "ParadoxFormat.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

std::string TwinPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".writing-";
}

void RemoveDeadTwins(const fs::path& target) {
  const std::string prefix = TwinPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

// A new, empty file beside `target`, under a hidden name that no other file has; -1 with
// errno set when the folder takes none.
int CreateTwin(const fs::path& target, fs::path& twin) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    twin = target.parent_path() / (TwinPrefix(target) + suffix);
    const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

void CommitTableFile(const TableLock&, const fs::path& file, std::span<const uint8_t> bytes,
                     const std::string& table) {
  auto fail = [&](const std::string& step, int err) {
    return TableError(table, "cannot write the new table: " + step + ": " + std::strerror(err));
  };
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) throw fail("cannot find it", ec.value());
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) throw fail("cannot find it", errno);
  if (!S_ISREG(old.st_mode)) throw TableError(table, "is not a regular file");
  RemoveDeadTwins(target);

  fs::path twin;
  const int fd = CreateTwin(target, twin);
  if (fd < 0) throw fail("cannot create a file beside it", errno);
  // Every step up to the rename leaves the old table as it was; on failure only the new
  // file goes.
  const char* step = nullptr;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    step = "cannot give the new file the table's owner";
  } else if (::fchmod(fd, old.st_mode & 07777) != 0) {
    step = "cannot give the new file the table's permissions";
  } else if (!WriteAll(fd, bytes)) {
    step = "cannot write the new file";
  } else if (::fsync(fd) != 0) {
    step = "cannot put the new file on the disk";
  }
  int err = errno;
  if (::close(fd) != 0 && !step) {
    step = "cannot put the new file on the disk";
    err = errno;
  }
  if (!step && ::rename(twin.c_str(), target.c_str()) != 0) {
    step = "cannot put the new file in place";
    err = errno;
  }
  if (step) {
    ::unlink(twin.c_str());
    throw fail(step, err);
  }
  // The new table is in place; a folder that cannot be synced only makes the rename less
  // durable, so it is no reason to report a change that was made as failed.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace gamedb
