#include "SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// A new file beside `target` with the mode, owner and group of `like` (where there is one),
// under a name nobody else has taken; -1 where the folder takes no new file, the name would be too
// long, or the owner cannot be given to it.
int CreateTwin(const fs::path& target, const struct stat* like, fs::path& twin) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".saving-%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    std::string name = ".";  // appended, not "." + name: GCC 12 warns falsely on that at -O3
    name += target.filename().string();
    name += suffix;
    twin = target.parent_path() / name;
    // Without a file to take after, the new one gets what any new file gets.
    const int fd =
        ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (like && (::fchown(fd, like->st_uid, like->st_gid) != 0 ||
                 ::fchmod(fd, like->st_mode & 07777) != 0)) {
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
  ReplaceBatch batch;
  batch.Add(path, bytes);
  const std::vector<std::string> outcome = batch.Flush();
  if (!outcome.empty() && !outcome.front().empty()) throw std::runtime_error(outcome.front());
}

ReplaceBatch::~ReplaceBatch() {
  for (const Waiting& p : pending_) {
    ::close(p.fd);
    ::unlink(p.twin.c_str());
  }
}

void ReplaceBatch::Add(const fs::path& path, std::span<const uint8_t> bytes) {
  // A link is followed to the file it names, as writing through it would; a plain file is
  // replaced where it is named, which spares a run of many files the lookups.
  fs::path target = path;
  struct stat named;
  if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
    std::error_code ec;
    target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec || target.empty()) target = path;
  }

  // Opening for writing asks exactly what an in-place save asks of the file.
  Descriptor file;
  file.fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  const bool exists = file.fd >= 0;
  if (!exists && errno != ENOENT) throw CannotCreate(path, std::strerror(errno));
  struct stat st;
  if (exists) {
    if (::fstat(file.fd, &st) != 0) throw CannotCreate(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw CannotCreate(path, "It is not a regular file");
  }

  if (!exists || st.st_nlink == 1) {
    // A new file is made beside its name too, so that a crash leaves no half of it.
    fs::path twin;
    Descriptor fresh;
    fresh.fd = CreateTwin(target, exists ? &st : nullptr, twin);
    if (fresh.fd < 0 && !exists) throw CannotCreate(path, std::strerror(errno));
    if (fresh.fd >= 0) {
      if (!WriteAll(fresh.fd, bytes)) {
        const int err = errno;
        ::unlink(twin.c_str());
        throw CannotCreate(path, std::strerror(err));
      }
#ifdef SYNC_FILE_RANGE_WRITE
      // Writing out starts now, so the flush finds the data on its way.
      ::sync_file_range(fresh.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
      pending_.push_back({path, target, twin, fresh.fd});
      fresh.fd = -1;
      pendingBytes_ += bytes.size();
      return;
    }
  }
  // In place: the file keeps everything that it is, and takes the new bytes.
  if (!WriteAll(file.fd, bytes) || ::ftruncate(file.fd, off_t(bytes.size())) != 0 ||
      ::fsync(file.fd) != 0) {
    throw CannotCreate(path, std::strerror(errno));
  }
}

std::vector<std::string> ReplaceBatch::Flush() {
  // Files are put in place in their order up to the first that fails; it and the ones after
  // it stay as they were, so that a batch ends with a run of saved files and no gaps.
  std::vector<std::string> outcome(pending_.size());
  size_t failed = pending_.size();
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (failed == pending_.size() && ::fsync(pending_[i].fd) != 0) {
      outcome[i] = CannotCreate(pending_[i].path, std::strerror(errno)).what();
      failed = i;
    }
    ::close(pending_[i].fd);
  }
  std::vector<fs::path> folders;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Waiting& p = pending_[i];
    if (i < failed && ::rename(p.twin.c_str(), p.target.c_str()) != 0) {
      outcome[i] = CannotCreate(p.path, std::strerror(errno)).what();
      failed = i;
    }
    if (i >= failed) {
      ::unlink(p.twin.c_str());
      if (outcome[i].empty()) {
        outcome[i] =
            CannotCreate(p.path, "Not saved: the save of \"" + pending_[failed].path.string() +
                                     "\" before it failed")
                .what();
      }
      continue;
    }
    const fs::path folder = p.target.parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  for (const fs::path& folder : folders) SyncFolder(folder);
  pending_.clear();
  pendingBytes_ = 0;
  return outcome;
}

}  // namespace imagelib
