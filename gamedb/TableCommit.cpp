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

namespace {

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
// errno set when the folder takes none. `mode` is passed to open, so the umask applies.
int CreateTwin(const fs::path& target, fs::path& twin, mode_t mode) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    twin = target.parent_path() / (TwinPrefix(target) + suffix);
    const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

TableError Failure(const std::string& table, const std::string& step, int err,
                   const char* what = "cannot write the new table") {
  return TableError(table, what + (": " + step) + ": " + std::strerror(err));
}

// Writes `bytes` to a new file beside `target`, puts it on the disk and renames it to
// `target`. `old` is the file it replaces, whose owner and permissions it takes; without one
// the file gets the permissions any new file gets. On failure the new file is removed and
// `target` is as it was. `what` opens a failure's text; a file that no lock guards
// (`lockHeld` false) may have a live writer's new file beside it, which stays.
void PutInPlace(const fs::path& target, const struct stat* old, std::span<const uint8_t> bytes,
                const std::string& table, bool lockHeld = true,
                const char* what = "cannot write the new table") {
  if (lockHeld) RemoveDeadTwins(target);
  fs::path twin;
  const int fd = CreateTwin(target, twin, old ? 0600 : 0666);
  if (fd < 0) throw Failure(table, "cannot create a file beside it", errno, what);
  // Every step up to the rename leaves the old table as it was; on failure only the new
  // file goes.
  const char* step = nullptr;
  if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    step = "cannot give the new file the table's owner";
  } else if (old && ::fchmod(fd, old->st_mode & 07777) != 0) {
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
    throw Failure(table, step, err, what);
  }
  // The new table is in place; a folder that cannot be synced only makes the rename less
  // durable, so it is no reason to report a change that was made as failed.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace

void CommitTableFile(const TableLock&, const fs::path& file, std::span<const uint8_t> bytes,
                     const std::string& table) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) throw Failure(table, "cannot find it", ec.value());
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) throw Failure(table, "cannot find it", errno);
  if (!S_ISREG(old.st_mode)) throw TableError(table, "is not a regular file");
  PutInPlace(target, &old, bytes, table);
}

void PutTableFile(const TableLock& lock, const fs::path& file, std::span<const uint8_t> bytes,
                  const std::string& table) {
  std::error_code ec;
  // A link, even one that names nothing, is an existing entry: replacing it is
  // CommitTableFile's business, which refuses what it cannot follow.
  if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
    CommitTableFile(lock, file, bytes, table);
    return;
  }
  const fs::path folder = fs::absolute(file, ec).parent_path();
  if (ec) throw Failure(table, "cannot find its folder", ec.value());
  PutInPlace(folder / file.filename(), nullptr, bytes, table);
}

void WriteFileWhole(const fs::path& file, std::span<const uint8_t> bytes) {
  const std::string name = file.string();
  const char* what = "cannot write it";
  // Links are followed, even to a file yet to be made: the text lands where they point.
  std::error_code ec;
  fs::path target = fs::absolute(file, ec);
  for (int links = 0; !ec && fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
    if (links == 40) {
      ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      break;
    }
    const fs::path link = fs::read_symlink(target, ec);
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  // symlink_status reports a file that does not exist yet as an error; only its folder must.
  if (!ec || ec == std::errc::no_such_file_or_directory) {
    const fs::path folder = fs::canonical(target.parent_path(), ec);
    if (!ec) target = folder / target.filename();
  }
  if (ec) throw Failure(name, "cannot find its folder", ec.value(), what);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw Failure(name, "cannot read it", errno, what);
  if (exists && !S_ISREG(old.st_mode)) throw TableError(name, "is not a regular file");
  PutInPlace(target, exists ? &old : nullptr, bytes, name, false, what);
}

}  // namespace gamedb
