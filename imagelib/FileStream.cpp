#include "FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace imagelib {

namespace {
std::runtime_error FileError(const char* what, const std::filesystem::path& path, int err) {
  return std::runtime_error(std::string(what) + " \"" + path.string() + "\". " +
                            std::strerror(err));
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}
}  // namespace

FileStream::~FileStream() {
  Close();
}

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

FileStream FileStream::Open(const std::filesystem::path& path, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case Mode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  // Non-blocking, so that a FIFO in a library's place is refused instead of waited on; it
  // changes nothing for the regular files that are kept.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) throw FileError("Cannot open file", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw FileError("Cannot open file", path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw std::runtime_error("Cannot open file \"" + path.string() +
                             "\". It is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FileStream f;
  f.fd_ = fd;
  f.path_ = path;
  return f;
}

void FileStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint64_t FileStream::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return uint64_t(st.st_size);
}

size_t FileStream::ReadAt(uint64_t offset, void* out, size_t len) const {
  size_t done = 0;
  auto* dst = static_cast<uint8_t*>(out);
  while (done < len && fd_ >= 0) {
    ssize_t n = ::pread(fd_, dst + done, len - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

void FileStream::WriteAt(uint64_t offset, const void* data, size_t len) {
  const auto* src = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < len) {
    ssize_t n = ::pwrite(fd_, src + done, len - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError("Cannot write file", path_, n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
}

void FileStream::Finish() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) throw FileError("Cannot write file", path_, errno);
}

void FileStream::Sync() {
  if (::fdatasync(fd_) != 0) throw FileError("Cannot write file", path_, errno);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  FileStream f = FileStream::Open(path, FileStream::Mode::ReadOnly);
  std::vector<uint8_t> bytes(f.Size());
  bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t len) {
  FileStream f = FileStream::Open(path, FileStream::Mode::Create);
  f.WriteAt(0, data, len);
  f.Finish();
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string wanted = path.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (EqualIgnoringCase(entry.path().filename().string(), wanted)) {
      return path.has_parent_path() ? entry.path() : entry.path().filename();
    }
  }
  return path;
}

FolderNames::FolderNames(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    throw std::runtime_error("The folder \"" + folder.string() +
                             "\" cannot be listed: " + ec.message());
  }
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string lower = AsciiLower(name);
    auto [at, added] = byLowerName_.emplace(lower, name);
    if (!added && name < at->second) at->second = name;  // the same choice on every listing
  }
  if (ec) {
    throw std::runtime_error("The folder \"" + folder.string() +
                             "\" cannot be listed: " + ec.message());
  }
}

std::filesystem::path FolderNames::Find(const std::string& name) const {
  std::error_code ec;
  if (std::filesystem::exists(folder_ / name, ec)) return folder_ / name;
  const auto found = byLowerName_.find(AsciiLower(name));
  return folder_ / (found == byLowerName_.end() ? name : found->second);
}

}  // namespace imagelib
