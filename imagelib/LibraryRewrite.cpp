#include "LibraryRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace imagelib {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kCopyChunk = 64ull << 20;  // also how much is written before writeback starts
constexpr size_t kBufferedChunk = 1 << 20;

fs::path MarkerPath(const fs::path& dataFile) {
  return fs::path(dataFile.string() + ".rewrite-commit");
}

fs::path Folder(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

std::runtime_error SystemError(const std::string& what, const fs::path& path, int err) {
  return std::runtime_error(what + " \"" + path.string() + "\". " + std::strerror(err));
}

// Renames inside a folder are durable only once the folder itself is on the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Rename(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw SystemError("Cannot rename file", from, errno);
}

}  // namespace

fs::path RewriteTempPath(const fs::path& finalPath) {
  return fs::path(finalPath.string() + ".rewrite-new");
}

RewriteFile::RewriteFile(const fs::path& finalPath)
    : finalPath_(finalPath),
      tempPath_(RewriteTempPath(finalPath)),
      out_(FileStream::Open(tempPath_, FileStream::Mode::Create)) {
  // The new file takes the old one's permissions.
  struct stat st;
  if (::stat(finalPath.c_str(), &st) == 0) ::fchmod(out_.Descriptor(), st.st_mode & 07777);
}

void RewriteFile::Append(const void* data, size_t len) {
  out_.WriteAt(size_, data, len);
  size_ += len;
}

void RewriteFile::WriteAt(uint64_t offset, const void* data, size_t len) {
  out_.WriteAt(offset, data, len);
  size_ = std::max<uint64_t>(size_, offset + len);
}

void RewriteFile::AppendCopy(const FileStream& from, uint64_t offset, uint64_t length) {
  loff_t in = loff_t(offset);
  loff_t out = loff_t(size_);
  uint64_t left = length;
  bool inKernel = true;
  std::vector<uint8_t> buffer;
  while (left > 0) {
    const size_t chunk = size_t(std::min(left, kCopyChunk));
    ssize_t n = -1;
    if (inKernel) {
      n = ::copy_file_range(from.Descriptor(), &in, out_.Descriptor(), &out, chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
        inKernel = false;  // not between these files: copy through a small buffer instead
        continue;
      }
      if (n < 0) throw SystemError("Cannot write file", tempPath_, errno);
    } else {
      buffer.resize(kBufferedChunk);
      const size_t want = std::min(chunk, buffer.size());
      n = ssize_t(from.ReadAt(uint64_t(in), buffer.data(), want));
      if (n > 0) out_.WriteAt(uint64_t(out), buffer.data(), size_t(n));
      in += n;
      out += n;
    }
    if (n == 0) {
      throw std::runtime_error("File \"" + from.Path().string() + "\" ended before " +
                               std::to_string(offset + length) + " bytes");
    }
    left -= uint64_t(n);
    size_ += uint64_t(n);
    // Start putting large copies on the disk while copying goes on, so the commit's
    // flush has little left to wait for.
    if (size_ - flushedTo_ >= kCopyChunk) {
      ::sync_file_range(out_.Descriptor(), loff_t(flushedTo_), loff_t(size_ - flushedTo_),
                        SYNC_FILE_RANGE_WRITE);
      flushedTo_ = size_;
    }
  }
}

LibraryRewrite::LibraryRewrite(const fs::path& dataFile, const fs::path& indexFile)
    : data_(dataFile), index_(indexFile) {}

LibraryRewrite::~LibraryRewrite() {
  if (committed_) return;
  std::error_code ec;
  data_.Stream().Close();
  index_.Stream().Close();
  if (!fs::exists(MarkerPath(data_.FinalPath()), ec)) {
    fs::remove(data_.TempPath(), ec);
    fs::remove(index_.TempPath(), ec);
  }
}

void LibraryRewrite::Commit() {
  const fs::path folder = Folder(data_.FinalPath());
  const fs::path marker = MarkerPath(data_.FinalPath());
  data_.Stream().Sync();
  index_.Stream().Sync();
  data_.Stream().Finish();
  index_.Stream().Finish();

  // The marker names both renames; once it is on the disk the rewrite will be completed.
  const fs::path markerTemp = fs::path(marker.string() + ".tmp");
  {
    FileStream m = FileStream::Open(markerTemp, FileStream::Mode::Create);
    const std::string text = data_.TempPath().filename().string() + "\n" +
                             data_.FinalPath().filename().string() + "\n" +
                             index_.TempPath().filename().string() + "\n" +
                             index_.FinalPath().filename().string() + "\n";
    m.WriteAt(0, text.data(), text.size());
    m.Sync();
    m.Finish();
  }
  Rename(markerTemp, marker);
  SyncFolder(folder);

  RecoverRewrite(data_.FinalPath());
  committed_ = true;
}

void RecoverRewrite(const fs::path& dataFile) {
  const fs::path folder = Folder(dataFile);
  const fs::path marker = MarkerPath(dataFile);
  std::error_code ec;
  if (!fs::exists(marker, ec)) {
    // New files of a rewrite that never reached its commit.
    fs::remove(RewriteTempPath(dataFile), ec);
    fs::remove(fs::path(marker.string() + ".tmp"), ec);
    return;
  }
  std::ifstream in(marker);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(line);
  for (size_t i = 0; i + 1 < names.size(); i += 2) {
    // Only plain names in the library's own folder.
    if (names[i].find('/') != std::string::npos || names[i + 1].find('/') != std::string::npos) {
      continue;
    }
    const fs::path temp = folder / names[i];
    if (fs::exists(temp, ec)) Rename(temp, folder / names[i + 1]);
  }
  SyncFolder(folder);
  fs::remove(marker, ec);
  SyncFolder(folder);
}

}  // namespace imagelib
