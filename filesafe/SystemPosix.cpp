/*
 * Makes, fills, names, moves and locks files on Linux through direct system calls on plain
 * descriptors. Nothing is kept between calls but the descriptor, which the caller owns and must
 * close. A failure is carried out in ec, built from errno by Errno; success leaves ec as it was,
 * so a caller that tells outcomes apart by ec must pass a cleared one. For a replacement that
 * survives a crash, contents go through WriteAt and Flush before MoveOver gives them the name, and
 * FlushFolder then makes that name last. GiveAccessOf works on two open files, before the new one
 * takes the old one's place.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "System.h"

namespace filesafe {

namespace fs = std::filesystem;

namespace {

// The default argument is evaluated at each call, so this must run before any other call that may
// overwrite errno. The system category gives the system's texts and also lets the code compare
// equal to std::errc values, which IsUnsupported and its neighbours rely on.
std::error_code Errno(int err = errno) {
  return {err, std::system_category()};
}

// A FIFO, socket or device leaves regular, folder and link all false.
sys::Status FromStat(const struct stat& st) {
  sys::Status s;
  s.regular = S_ISREG(st.st_mode);
  s.folder = S_ISDIR(st.st_mode);
  s.link = S_ISLNK(st.st_mode);
  s.links = uint64_t(st.st_nlink);
  s.mode = uint32_t(st.st_mode & 07777);
  s.owner = uint32_t(st.st_uid);
  s.group = uint32_t(st.st_gid);
  // Seconds are widened before the multiplication, so the product is 64-bit: 2 s and 5 ns become
  // 2'000'000'005.
  s.stamp = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
             int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  return s;
}

}  // namespace

// Follows links, so the stamp is that of the file a link leads to; any failure gives nothing,
// without the reason.
std::optional<FileStamp> StampOf(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FromStat(st).stamp;
}

namespace sys {

// With followLinks a link is never reported as such, only its target, and a dangling one fails;
// without, the link itself is described.
std::optional<Status> StatusOf(const fs::path& path, bool followLinks, std::error_code& ec) {
  struct stat st;
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    ec = Errno();
    return std::nullopt;
  }
  return FromStat(st);
}

std::optional<Status> StatusOfOpen(Native file, std::error_code& ec) {
  struct stat st;
  if (::fstat(file, &st) != 0) {
    ec = Errno();
    return std::nullopt;
  }
  return FromStat(st);
}

Native OpenExisting(const fs::path& path, Access access, std::error_code& ec) {
  const int how = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  // Non-blocking, so that a FIFO in a file's place is refused instead of waited on.
  const int fd = ::open(path.c_str(), how | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    ec = Errno();
    return kNone;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// O_EXCL fails on any existing name, even a dangling link, so no other file is ever opened here.
// Without `like` the umask narrows 0666; with it, fchmod sets the exact bits, which the umask does
// not touch.
Native CreateNew(const fs::path& path, const Status* like, std::error_code& ec) {
  // Made private when it takes after a file, so nobody reads it before it has that file's
  // permissions.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
  if (fd < 0) {
    ec = Errno();
    return kNone;
  }
  if (like) {
    struct stat made;
    const bool owned =
        ::fstat(fd, &made) == 0 && made.st_uid == like->owner && made.st_gid == like->group;
    // The owner is changed before the mode, since a change of owner may clear set-ID bits. It is
    // skipped where the new file already has the right owner and group.
    if ((!owned && ::fchown(fd, like->owner, like->group) != 0) ||
        ::fchmod(fd, like->mode & 07777) != 0) {
      // The reason is taken before close and unlink, which may overwrite errno. The half-made file
      // is removed, so its name is free for another try.
      ec = Errno();
      ::close(fd);
      ::unlink(path.c_str());
      return kNone;
    }
  }
  return fd;
}

Native CreateUnnamed(const fs::path& folder, std::error_code& ec) {
  // Named through /proc, so made only where /proc is there to name it through, and asked
  // each time: a process that gave up root may no longer look into its own entry there.
  if (::access("/proc/self/fd", X_OK) != 0) {
    ec = std::make_error_code(std::errc::operation_not_supported);
    return kNone;
  }
  // O_TMPFILE takes the folder, not a file name. O_EXCL must stay out of these flags: with it the
  // file could never be given a name.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    ec = Errno();
    return kNone;
  }
  return fd;
}

// The entry in /proc is a link to the open file, for descriptor 7 "/proc/self/fd/7";
// AT_SYMLINK_FOLLOW makes linkat link the file behind it, not the entry itself. linkat never
// replaces an existing name.
bool Name(Native file, const fs::path& path, std::error_code& ec) {
  const std::string self = "/proc/self/fd/" + std::to_string(file);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  ec = Errno();
  return false;
}

// An existing file is emptied in place, so it keeps its inode, owner and permissions; 0666, less
// the umask, counts only for a new one.
Native CreateOrEmpty(const fs::path& path, std::error_code& ec) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    ec = Errno();
    return kNone;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool Close(Native file, std::error_code& ec) {
  // Not repeated on failure: Linux gives the descriptor up even then, and its number may already
  // belong to a file opened by another thread.
  if (::close(file) == 0) return true;
  ec = Errno();
  return false;
}

// A short count with ec untouched means the end of the file; with ec set, the bytes counted did
// arrive before the failure. pread leaves the file position alone. If 10 bytes are asked at 100
// and 6 arrive, the next turn asks for 4 at 106.
size_t ReadAt(Native file, uint64_t offset, std::span<uint8_t> bytes, std::error_code& ec) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ec = Errno();
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

// On failure the pieces written before it stay in the file.
bool WriteAt(Native file, uint64_t offset, std::span<const uint8_t> bytes, std::error_code& ec) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(file, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ec = Errno(n == 0 ? ENOSPC : errno);  // a write of nothing: the disk is full
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool Resize(Native file, uint64_t size, std::error_code& ec) {
  if (::ftruncate(file, off_t(size)) == 0) return true;
  ec = Errno();
  return false;
}

// fdatasync still writes a changed file size, without which the data could not be read back.
bool Flush(Native file, bool dataOnly, std::error_code& ec) {
  if ((dataOnly ? ::fdatasync(file) : ::fsync(file)) == 0) return true;
  ec = Errno();
  return false;
}

void StartFlush(Native file) {
  StartFlush(file, 0, 0);  // to the end
}

bool MoveOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  ec = Errno();
  return false;
}

bool Remove(const fs::path& path, std::error_code& ec) {
  if (::unlink(path.c_str()) == 0) return true;
  ec = Errno();
  return false;
}

void FlushFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder. Failures are
  // not reported.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool MayWrite(const fs::path& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

bool Exchange(const fs::path& a, const fs::path& b, std::error_code& ec) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  ec = Errno();
  return false;
}

// One call may copy less than asked, so the caller goes on from the count returned. The offsets
// are passed by pointer, which leaves both files' positions alone.
uint64_t CopyRange(Native from, uint64_t fromOffset, Native to, uint64_t toOffset, uint64_t length,
                   std::error_code& ec) {
  loff_t in = loff_t(fromOffset), out = loff_t(toOffset);
  for (;;) {
    const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(length), 0);
    if (n >= 0) return uint64_t(n);
    if (errno == EINTR) continue;
    ec = Errno();
    return 0;
  }
}

// The ioctl is made on the destination, with the source inside the range. A length of 0 means up
// to the end of the source.
bool ShareRange(Native from, uint64_t fromOffset, Native to, uint64_t toOffset, uint64_t length,
                std::error_code& ec) {
  file_clone_range range{};
  range.src_fd = from;
  range.src_offset = fromOffset;
  range.src_length = length;
  range.dest_offset = toOffset;
  if (::ioctl(to, FICLONERANGE, &range) == 0) return true;
  ec = Errno();
  return false;
}

bool MayShareBlocks(Native file) {
  constexpr long kXfs = 0x58465342, kBtrfs = 0x9123683E;
  struct statfs fs {};
  return ::fstatfs(file, &fs) == 0 && (fs.f_type == kXfs || fs.f_type == kBtrfs);
}

// Only starts writing out dirty pages: neither metadata nor the drive's cache is flushed, so Flush
// is still needed before the data counts as durable.
void StartFlush(Native file, uint64_t offset, uint64_t length) {
  ::sync_file_range(file, loff_t(offset), loff_t(length), SYNC_FILE_RANGE_WRITE);
}

void ForgetCached(Native file, uint64_t offset, uint64_t length) {
  ::posix_fadvise(file, off_t(offset), off_t(length), POSIX_FADV_DONTNEED);
}

bool GivePermissions(Native file, const Status& like, std::error_code& ec) {
  if (::fchmod(file, like.mode & 07777) == 0) return true;
  ec = Errno();
  return false;
}

namespace {

// The names of the file's extended attributes, each ended by a zero; empty where the file
// system keeps none.
bool AttributeNames(int fd, std::string& names, std::error_code& ec) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP || errno == ENOSYS) {
        names.clear();
        return true;
      }
      ec = Errno();
      return false;
    }
    names.resize(size_t(size));
    // A call with size 0 would ask for the length again instead of fetching, so an empty list
    // skips it.
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(size_t(got));
      return true;
    }
    if (errno != ERANGE) {  // ERANGE: one was added meanwhile
      ec = Errno();
      return false;
    }
  }
}

// Values may hold any bytes, zeros included, so the length comes from the call. Unlike in
// AttributeNames, an unsupported or absent attribute is a failure here.
bool AttributeValue(int fd, const char* name, std::string& value, std::error_code& ec) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0) {
      ec = Errno();
      return false;
    }
    value.resize(size_t(size));
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(size_t(got));
      return true;
    }
    if (errno != ERANGE) {
      ec = Errno();
      return false;
    }
  }
}

// For "user.a\0user.b\0", 14 bytes, the zeros at 6 and 13 end the two names, and `at` goes 0, 7,
// 14 and stops, adding no empty name.
std::vector<std::string> Split(const std::string& names) {
  std::vector<std::string> out;
  for (size_t at = 0; at < names.size();) {
    const size_t end = names.find('\0', at);
    out.push_back(names.substr(at, end - at));
    at = end == std::string::npos ? names.size() : end + 1;
  }
  return out;
}

}  // namespace

bool GiveAccessOf(Native old, Native made, std::error_code& ec) {
  struct stat was, now;
  if (::fstat(old, &was) != 0 || ::fstat(made, &now) != 0) {
    ec = Errno();
    return false;
  }
  // Owner and group first: changing them clears the set-ID bits that the mode then gives.
  if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) &&
      ::fchown(made, was.st_uid, was.st_gid) != 0) {
    ec = Errno();
    return false;
  }
  if (::fchmod(made, was.st_mode & 07777) != 0) {
    ec = Errno();
    return false;
  }
  // Then every attribute, the access lists among them, as the old file has them (an access
  // list also sets the group bits, to its mask); what the new file got from its folder (a
  // default access list) and the old one lacks is taken away.
  std::string oldNames, madeNames, value, present;
  if (!AttributeNames(old, oldNames, ec) || !AttributeNames(made, madeNames, ec)) return false;
  const std::vector<std::string> keep = Split(oldNames);
  for (const std::string& name : Split(madeNames)) {
    if (std::find(keep.begin(), keep.end(), name) == keep.end() &&
        ::fremovexattr(made, name.c_str()) != 0) {
      ec = Errno();
      return false;
    }
  }
  for (const std::string& name : keep) {
    if (!AttributeValue(old, name.c_str(), value, ec)) return false;
    // One the new file has already (a security label given by the system) is not set again,
    // which the system may refuse.
    std::error_code absent;
    // A failure here usually just means the attribute is absent, so it goes to a separate code and
    // leads to setting the value.
    if (AttributeValue(made, name.c_str(), present, absent) && present == value) continue;
    if (::fsetxattr(made, name.c_str(), value.data(), value.size(), 0) != 0) {
      ec = Errno();
      return false;
    }
  }
  // A mode the system quietly changed (a set-group-ID bit for a group the user is not in)
  // is no mode given.
  if (::fstat(made, &now) != 0) {
    ec = Errno();
    return false;
  }
  // If 02755 was asked and 0755 is found, fchmod reported success but the comparison fails the
  // call.
  if ((now.st_mode & 07777) != (was.st_mode & 07777) || now.st_uid != was.st_uid ||
      now.st_gid != was.st_gid) {
    ec = std::make_error_code(std::errc::operation_not_permitted);
    return false;
  }
  return true;
}

bool MayReplaceOpen() {
  return true;
}

// A missing file counts too, so this also says yes where IsMissing does; a caller that must tell
// them apart asks IsMissing first.
bool IsUnsupported(const std::error_code& ec) {
  return ec == std::errc::invalid_argument || ec == std::errc::function_not_supported ||
         ec == std::errc::operation_not_supported || ec == std::errc::cross_device_link ||
         ec == std::errc::no_such_file_or_directory;
}

Native OpenLockFile(const fs::path& path, std::error_code& ec) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Only refusals lead to the second open; flock works on a descriptor opened just to read.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int refused = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Where the folder refuses with EACCES and no lock file exists, the second open says ENOENT;
    // the first reason is put back, so IsRefusal recognises it.
    if (fd < 0 && (errno == ENOENT || errno == EACCES)) errno = refused;
  }
  if (fd < 0) ec = Errno();
  return fd;
}

// The lock belongs to the open file, not the process: a second open of the same path conflicts
// even within one process, and a duplicated descriptor keeps the lock until it too is closed.
bool TryLock(Native file, std::error_code& ec) {
  while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) ec = Errno();
    return false;
  }
  return true;
}

bool IsRefusal(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
         ec == std::errc::operation_not_permitted;
}

bool IsMissing(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory;
}

bool IsExisting(const std::error_code& ec) {
  return ec == std::errc::file_exists;
}

}  // namespace sys
}  // namespace filesafe
