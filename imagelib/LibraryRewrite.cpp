#include "LibraryRewrite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Commit.h"
#include "Helpers.h"
#include "Message.h"
#include "PathText.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kCopyChunk = 64ull << 20;  // also how much is written before writeback starts
constexpr size_t kBufferedChunk = 1 << 20;

fs::path Folder(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

fs::path MarkerPath(const fs::path& dataFile) {
  return Folder(ResolvedPath(dataFile)) /
         filesafe::PathFromText(RewriteFilePrefix(dataFile) + "commit");
}

// `what` is a template with the path as %1 and the system's reason as %2.
filesafe::Error SystemError(const char* context, const char* what, const fs::path& path,
                            const std::error_code& ec) {
  return filesafe::Error(context, what, path, ec.message());
}

// Renames inside a folder are durable only once the folder itself is on the disk.
void SyncFolder(const fs::path& folder) {
  filesafe::sys::FlushFolder(folder);
}

// A name that no other writer has taken, made by creating the file.
std::pair<fs::path, FileStream> CreateUnique(const fs::path& dataFile, const char* role) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0;; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%s-%016llx", role,
                  static_cast<unsigned long long>(random()));
    const fs::path path = Folder(ResolvedPath(dataFile)) /
                          filesafe::PathFromText(RewriteFilePrefix(dataFile) + suffix);
    try {
      return {path, FileStream::Open(path, FileStream::Mode::CreateNew)};
    } catch (const std::runtime_error&) {
      std::error_code ec;
      if (attempt < 8 && fs::exists(path, ec)) continue;
      // The user named the library, not the hidden file beside it: the system's reason is
      // asked once more, to be told with the library's name.
      const filesafe::sys::Native made = filesafe::sys::CreateNew(path, nullptr, ec);
      if (made != filesafe::sys::kNone) {
        filesafe::sys::Close(made, ec);
        fs::remove(path, ec);
        throw;
      }
      throw filesafe::Error(TR_TEXT("imagelib",
                                    "\"%1\" cannot be written: no new file can be made in "
                                    "its folder. %2"),
                            dataFile, ec.message());
    }
  }
}

// The data file through links, once it is sure that the commit can rename both files inside
// the one folder its marker names; checked before any new file is made.
fs::path ResolvedDataFile(const fs::path& dataFile, const fs::path& indexFile) {
  const fs::path data = ResolvedPath(dataFile);
  // Folders compared resolved too: the path of an index not yet made stays as given, so a bare
  // name's folder is "." beside the data file's full one.
  if (ResolvedPath(Folder(data)) != ResolvedPath(Folder(ResolvedPath(indexFile)))) {
    throw filesafe::Error(TR_TEXT("imagelib",
                                  "The files of \"%1\" lie in different folders "
                                  "(through links): it cannot be rewritten safely"),
                          dataFile);
  }
  return data;
}

}  // namespace

std::string RewriteFilePrefix(const fs::path& dataFile) {
  return filesafe::PathText(ResolvedPath(dataFile).filename()) + ".rewrite-";
}

RewriteFile::RewriteFile(const fs::path& finalPath, const fs::path& dataFile, const char* role)
    : finalPath_(finalPath) {
  auto [path, stream] = CreateUnique(dataFile, role);
  tempPath_ = std::move(path);
  out_ = std::move(stream);
  std::error_code ec;
  if (const auto made = filesafe::sys::StatusOfOpen(out_.Descriptor(), ec)) stamp_ = made->stamp;
  // The new file takes all that says who may use the old one (owner, group, permissions,
  // access lists and other attributes); where it cannot, the rewrite would change who may
  // read or write the library, and is refused.
  const filesafe::sys::CloseAtEnd old{
      filesafe::sys::OpenExisting(finalPath, filesafe::sys::Access::Read, ec)};
  if (old.file != filesafe::sys::kNone &&
      !filesafe::sys::GiveAccessOf(old.file, out_.Descriptor(), ec)) {
    out_.Close();
    std::error_code ignored;
    fs::remove(tempPath_, ignored);
    throw filesafe::Error(TR_TEXT("imagelib",
                                  "Cannot give the new file the owner, group and access list of "
                                  "\"%1\": %2; the library was not changed"),
                          finalPath, ec.message());
  }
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
  // Blocks are shared only where the bytes sit at the same place within a block in both
  // files: the edges before and after such a run are copied.
  if (sharing_ != Sharing::Fails && offset % kShareBlock == size_ % kShareBlock) {
    const uint64_t lead = std::min(length, (kShareBlock - offset % kShareBlock) % kShareBlock);
    const uint64_t shared = (length - lead) / kShareBlock * kShareBlock;
    if (shared > 0) {
      CopyBytes(from, offset, lead);
      if (ShareBlocks(from, offset + lead, shared)) {
        CopyBytes(from, offset + lead + shared, length - lead - shared);
      } else {
        CopyBytes(from, offset + lead, length - lead);
      }
      return;
    }
  }
  CopyBytes(from, offset, length);
}

bool RewriteFile::SharesBlocks() const {
  if (sharing_ != Sharing::Untried) return sharing_ == Sharing::Works;
  return filesafe::sys::MayShareBlocks(out_.Descriptor());
}

bool RewriteMayAlignTail(const FileStream& data) {
  return filesafe::sys::MayShareBlocks(data.Descriptor());
}

bool RewriteFile::ShareBlocks(const FileStream& from, uint64_t offset, uint64_t length) {
  std::error_code ec;
  if (!filesafe::sys::ShareRange(from.Descriptor(), offset, out_.Descriptor(), size_, length, ec)) {
    sharing_ = Sharing::Fails;  // not on this file system, or not between these files
    return false;
  }
  sharing_ = Sharing::Works;
  size_ += length;
  flushedTo_ = size_;  // shared blocks are on the disk already
  return true;
}

void RewriteFile::CopyBytes(const FileStream& from, uint64_t offset, uint64_t length) {
  uint64_t in = offset;
  uint64_t left = length;
  bool inKernel = true;
  std::vector<uint8_t> buffer;
  while (left > 0) {
    const uint64_t chunk = std::min(left, kCopyChunk);
    uint64_t n = 0;
    if (inKernel) {
      std::error_code ec;
      n = filesafe::sys::CopyRange(from.Descriptor(), in, out_.Descriptor(), size_, chunk, ec);
      if (ec && filesafe::sys::IsUnsupported(ec)) {
        inKernel = false;  // not between these files: copy through a small buffer instead
        continue;
      }
      if (ec) throw SystemError(TR_TEXT("imagelib", "Cannot write file \"%1\". %2"), tempPath_, ec);
    } else {
      buffer.resize(kBufferedChunk);
      n = from.ReadAt(in, buffer.data(), size_t(std::min<uint64_t>(chunk, buffer.size())));
      if (n > 0) out_.WriteAt(size_, buffer.data(), size_t(n));
    }
    if (n == 0) {
      throw filesafe::Error(TR_TEXT("imagelib", "File \"%1\" ended before %2 bytes"), from.Path(),
                            offset + length);
    }
    in += n;
    left -= n;
    size_ += n;
    // Start putting large copies on the disk while copying goes on, so the commit's
    // flush has little left to wait for.
    if (size_ - flushedTo_ >= kCopyChunk) {
      filesafe::sys::StartFlush(out_.Descriptor(), flushedTo_, size_ - flushedTo_);
      flushedTo_ = size_;
    }
  }
}

void RewriteFile::Finish() {
  out_.Sync();
  std::error_code ec;
  const auto held = filesafe::sys::StatusOfOpen(out_.Descriptor(), ec);
  const bool complete = held && held->stamp.size == size_;
  const auto named = filesafe::sys::StatusOf(tempPath_, true, ec);
  const bool ours = named && named->stamp.SameFile(stamp_);
  out_.Finish();
  if (!complete || !ours) {
    throw filesafe::Error(TR_TEXT("imagelib",
                                  "The new file \"%1\" is missing or incomplete; "
                                  "the library was not changed"),
                          tempPath_);
  }
}

bool RewriteFile::IsInPlace() const {
  std::error_code ec;
  const auto named = filesafe::sys::StatusOf(finalPath_, true, ec);
  return named && named->stamp.SameFile(stamp_);
}

LibraryRewrite::LibraryRewrite(const fs::path& dataFile, const fs::path& indexFile)
    : LibraryRewrite(LibraryLock::Acquire(dataFile), dataFile, indexFile) {}

LibraryRewrite::LibraryRewrite(LibraryLock held, const fs::path& dataFile,
                               const fs::path& indexFile)
    : lock_(std::move(held)),
      data_(ResolvedDataFile(dataFile, indexFile), dataFile, "data"),
      index_(ResolvedPath(indexFile), dataFile, "index") {}

LibraryRewrite::~LibraryRewrite() {
  if (forgetting_.joinable()) forgetting_.join();
  if (committed_) return;
  std::error_code ec;
  data_.Stream().Close();
  index_.Stream().Close();
  // Once the marker is there, the next holder of the lock finishes the commit.
  if (!fs::exists(MarkerPath(data_.FinalPath()), ec)) {
    fs::remove(data_.TempPath(), ec);
    fs::remove(index_.TempPath(), ec);
  }
}

void LibraryRewrite::ForgetOldData() {
  if (forgetting_.joinable()) return;  // a commit tried again
  std::error_code ec;
  const filesafe::sys::Native old =
      filesafe::sys::OpenExisting(data_.FinalPath(), filesafe::sys::Access::Read, ec);
  if (old == filesafe::sys::kNone) return;
  const auto status = filesafe::sys::StatusOfOpen(old, ec);
  const uint64_t size = status ? status->stamp.size : 0;
  if (size < kCopyChunk) {  // dropped in well under a millisecond at its close
    filesafe::sys::Close(old, ec);
    return;
  }
  const auto forget = [old, size] {
    // The system drops the pages of one file faster from a few cores.
    constexpr size_t kParts = 4;
    constexpr uint64_t kPage = RewriteFile::kShareBlock;
    const uint64_t part = (size / kParts + kPage) / kPage * kPage;
    try {
      filesafe::Helpers helpers(kParts - 1);
      helpers.Run(kParts, [&](size_t i) { filesafe::sys::ForgetCached(old, i * part, part); });
    } catch (const std::system_error&) {
      filesafe::sys::ForgetCached(old, 0, 0);  // no threads to spare: all of it here
    }
    std::error_code ignored;
    filesafe::sys::Close(old, ignored);
  };
  try {
    forgetting_ = std::thread(forget);
  } catch (const std::system_error&) {
    forget();
  }
}

void LibraryRewrite::Commit(const std::function<void()>& closeOld) {
  const fs::path marker = MarkerPath(data_.FinalPath());
  // The old data file is read no more. The last close of a large file waits while the system
  // drops the pages it keeps of it (about 10 ms a gigabyte): dropped now, beside the commit's
  // flushes, they cost nothing at the end.
  ForgetOldData();
  data_.Finish();
  index_.Finish();
  if (forgetting_.joinable()) forgetting_.join();

  // No handle of ours stays on the old files while the new ones take their places: on
  // Windows (on every file system, and under Wine) a file held open cannot be replaced.
  lock_.AlsoLock(data_.TempPath());
  if (closeOld) closeOld();
  lock_.LetGoOfOldDataFile(data_.FinalPath());
  filesafe::Commit commit(marker);
  commit.Put(data_.TempPath(), data_.FinalPath());
  commit.Put(index_.TempPath(), index_.FinalPath());
  commit.Run();
  if (!data_.IsInPlace() || !index_.IsInPlace()) {
    throw filesafe::Error(TR_TEXT("imagelib", "The new files of \"%1\" were not put in place"),
                          data_.FinalPath());
  }
  committed_ = true;
}

void LibraryRewrite::CommitIndexOnly(const std::function<void()>& closeOld) {
  CommitOne(index_, data_, closeOld);
}

void LibraryRewrite::CommitDataOnly(const std::function<void()>& closeOld) {
  ForgetOldData();
  CommitOne(data_, index_, closeOld);
}

void LibraryRewrite::CommitOne(RewriteFile& kept, RewriteFile& dropped,
                               const std::function<void()>& closeOld) {
  kept.Finish();
  if (forgetting_.joinable()) forgetting_.join();
  dropped.Stream().Close();
  std::error_code ec;
  fs::remove(dropped.TempPath(), ec);
  const bool data = &kept == &data_;
  if (data) lock_.AlsoLock(data_.TempPath());
  if (closeOld) closeOld();  // as Commit does, for Windows
  if (data) lock_.LetGoOfOldDataFile(data_.FinalPath());
  filesafe::Commit commit(MarkerPath(data_.FinalPath()));
  commit.Put(kept.TempPath(), kept.FinalPath());
  commit.Run();
  if (!kept.IsInPlace()) {
    throw filesafe::Error(TR_TEXT("imagelib", "The new files of \"%1\" were not put in place"),
                          data_.FinalPath());
  }
  committed_ = true;
}

void RecoverRewrite(const fs::path& dataFile) {
  const fs::path folder = Folder(ResolvedPath(dataFile));
  const fs::path marker = MarkerPath(dataFile);
  // A marker may replace the library's own files and nothing else.
  const std::string data = AsciiLower(filesafe::PathText(ResolvedPath(dataFile).filename()));
  filesafe::RecoverCommit(marker, [&](const std::string& name) {
    const fs::path p = filesafe::PathFromText(AsciiLower(name));
    if (p.has_parent_path()) return false;
    return p == filesafe::PathFromText(data) ||
           (p.stem() == filesafe::PathFromText(data).stem() && p.extension() == ".wix");
  });
  std::error_code ec;
  // Whatever else a writer left never reached its commit. Every change takes this path, so
  // the folder is put on the disk only when something was removed from it.
  const std::string prefix = RewriteFilePrefix(dataFile);
  bool removed = false;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (filesafe::PathText(entry.path().filename()).starts_with(prefix)) {
      removed = fs::remove(entry.path(), ec) || removed;
    }
  }
  if (removed) SyncFolder(folder);
}

bool HasRewriteFiles(const fs::path& dataFile) {
  const std::string prefix = RewriteFilePrefix(dataFile);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(ResolvedPath(dataFile)), ec)) {
    if (filesafe::PathText(entry.path().filename()).starts_with(prefix)) return true;
  }
  return false;
}

bool IsCommitting(const fs::path& dataFile) {
  std::error_code ec;
  return fs::exists(MarkerPath(dataFile), ec);
}

}  // namespace imagelib
