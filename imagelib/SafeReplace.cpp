#include "SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace imagelib {

namespace fs = std::filesystem;

namespace {

std::runtime_error CannotCreate(const fs::path& path, const std::string& why) {
  return std::runtime_error("Cannot create file \"" + path.string() + "\". " + why);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// A new file beside `target` with its mode, owner and group, under a name nobody else has
// taken; -1 where the folder takes no new file, the name would be too long, or the owner
// cannot be given to it.
int CreateTwin(const fs::path& target, const struct stat& like, fs::path& twin) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".saving-%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    std::string name = ".";  // appended, not "." + name: GCC 12 warns falsely on that at -O3
    name += target.filename().string();
    name += suffix;
    twin = target.parent_path() / name;
    const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (::fchown(fd, like.st_uid, like.st_gid) != 0 || ::fchmod(fd, like.st_mode & 07777) != 0) {
      ::close(fd);
      ::unlink(twin.c_str());
      return -1;
    }
    return fd;
  }
  return -1;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void ReplaceFileContents(const fs::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  // A link is followed to the file it names, as writing through it would.
  fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec || target.empty()) target = path;

  // Opening for writing asks exactly what an in-place save asks of the file.
  Descriptor file;
  bool created = false;
  file.fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.fd < 0 && errno == ENOENT) {
    file.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = file.fd >= 0;
  }
  if (file.fd < 0) throw CannotCreate(path, std::strerror(errno));
  struct stat st;
  if (::fstat(file.fd, &st) != 0) throw CannotCreate(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw CannotCreate(path, "It is not a regular file");

  if (!created && st.st_nlink == 1) {
    fs::path twin;
    Descriptor fresh;
    fresh.fd = CreateTwin(target, st, twin);
    if (fresh.fd >= 0) {
      if (!WriteAll(fresh.fd, bytes) || ::fsync(fresh.fd) != 0 ||
          ::rename(twin.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(twin.c_str());
        throw CannotCreate(path, std::strerror(err));
      }
      SyncFolder(target.parent_path());
      return;
    }
  }
  // In place: the file keeps everything that it is, and takes the new bytes.
  if (!WriteAll(file.fd, bytes) || ::ftruncate(file.fd, off_t(bytes.size())) != 0 ||
      ::fsync(file.fd) != 0) {
    const int err = errno;
    if (created) ::unlink(target.c_str());  // no half file where there was none
    throw CannotCreate(path, std::strerror(err));
  }
}

}  // namespace imagelib
