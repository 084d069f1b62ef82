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

void Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!filesafe::sys::MoveOver(from, to, ec))
    throw SystemError(TR_TEXT("imagelib", "Cannot rename file \"%1\". %2"), from, ec);
}

// Puts `from` in place of `to`. Where the file system can, the two are exchanged, so the old
// file stays under `from`'s name and the step can be undone by exchanging them back; true
// then. A plain rename (no old file, or no exchange on this file system) gives false.
bool Exchange(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (filesafe::sys::Exchange(from, to, ec)) return true;
  if (!filesafe::sys::IsUnsupported(ec)) {
    throw SystemError(TR_TEXT("imagelib", "Cannot put the new file in place of \"%1\". %2"), to,
                      ec);
  }
  Rename(from, to);
  return false;
}

uint64_t IdOf(const fs::path& p) {
  std::error_code ec;
  const std::optional<filesafe::sys::Status> st = filesafe::sys::StatusOf(p, true, ec);
  return st ? st->stamp.id : 0;
}

// One rename of a commit, as its marker names it: the new file, its place, and the new
// file's identity (its inode), by which a step already made is told from one still to make.
struct CommitStep {
  fs::path temp, target;
  uint64_t inode = 0;
};

// Makes the steps in order. When one is refused, the steps made before it are undone where
// the old file was kept (exchanged), the marker goes, and the refusal is thrown: the library
// is as it was before the commit.
void MakeSteps(const std::vector<CommitStep>& steps, const fs::path& marker) {
  std::vector<const CommitStep*> exchanged;
  // A step made by a plain rename (no exchange where the library lies) took the old file
  // away; after it, the change can only be finished, never undone.
  bool renamed = false;
  try {
    for (const CommitStep& step : steps) {
      if (step.inode != 0 && IdOf(step.target) == step.inode) {
        // Made by a writer that died; where it exchanged, the old file is still there.
        std::error_code ec;
        if (fs::exists(step.temp, ec)) {
          exchanged.push_back(&step);
        } else {
          renamed = true;
        }
        continue;
      }
      if (step.inode != 0 && IdOf(step.temp) != step.inode) {
        throw filesafe::Error(TR_TEXT("imagelib", "The new file \"%1\" is missing"), step.temp);
      }
      if (Exchange(step.temp, step.target)) {
        exchanged.push_back(&step);
      } else {
        renamed = true;
      }
    }
  } catch (const std::exception& e) {
    if (renamed) {
      // The marker stays, so whoever next takes the library's lock finishes the change.
      SyncFolder(Folder(marker));
      throw filesafe::Error(TR_TEXT("imagelib",
                                    "%1; the library is part changed, and the change is finished "
                                    "the next time it is opened"),
                            filesafe::MessageOf(e));
    }
    bool undone = true;
    for (auto it = exchanged.rbegin(); it != exchanged.rend(); ++it) {
      std::error_code ec;
      if (!filesafe::sys::Exchange((*it)->temp, (*it)->target, ec)) undone = false;
    }
    std::error_code ec;
    if (undone) fs::remove(marker, ec);
    SyncFolder(Folder(marker));
    if (!undone)
      throw filesafe::Error(TR_TEXT("imagelib", "%1; undoing it failed too"),
                            filesafe::MessageOf(e));
    throw filesafe::Error(
        TR_TEXT("imagelib", "%1; the change was undone and the library is as it was"),
        filesafe::MessageOf(e));
  }
  // Each temporary name now holds the file it replaced, or nothing.
  std::error_code ec;
  for (const CommitStep& step : steps) fs::remove(step.temp, ec);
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
      if (attempt >= 8 || !fs::exists(path, ec)) throw;
    }
  }
}

// The data file through links, once it is sure that the commit can rename both files inside
// the one folder its marker names; checked before any new file is made.
fs::path ResolvedDataFile(const fs::path& dataFile, const fs::path& indexFile) {
  const fs::path data = ResolvedPath(dataFile);
  if (Folder(data) != Folder(ResolvedPath(indexFile))) {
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
  // The new file takes the old one's permissions.
  if (const auto old = filesafe::sys::StatusOf(finalPath, true, ec)) {
    filesafe::sys::GivePermissions(out_.Descriptor(), *old, ec);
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

void LibraryRewrite::Commit() {
  const fs::path folder = Folder(data_.FinalPath());
  const fs::path marker = MarkerPath(data_.FinalPath());
  // The old data file is read no more. The last close of a large file waits while the system
  // drops the pages it keeps of it (about 10 ms a gigabyte): dropped now, beside the commit's
  // flushes, they cost nothing at the end.
  ForgetOldData();
  data_.Finish();
  index_.Finish();

  lock_.AlsoLock(data_.TempPath());

  // The marker names both renames; once it is on the disk the rewrite will be completed.
  fs::path markerTemp = marker;
  markerTemp += ".tmp";
  try {
    FileStream m = FileStream::Open(markerTemp, FileStream::Mode::Create);
    std::string text;
    for (const RewriteFile* f : {&data_, &index_}) {
      text += filesafe::PathText(f->TempPath().filename()) + "\n" +
              filesafe::PathText(f->FinalPath().filename()) + "\ninode " +
              std::to_string(IdOf(f->TempPath())) + "\n";
    }
    m.WriteAt(0, text.data(), text.size());
    m.Sync();
    m.Finish();
    Rename(markerTemp, marker);
  } catch (...) {
    std::error_code ec;
    fs::remove(markerTemp, ec);  // a full disk leaves no half marker behind
    throw;
  }
  SyncFolder(folder);

  RecoverRewrite(data_.FinalPath());
  if (!data_.IsInPlace() || !index_.IsInPlace()) {
    throw filesafe::Error(TR_TEXT("imagelib", "The new files of \"%1\" were not put in place"),
                          data_.FinalPath());
  }
  committed_ = true;
}

void RecoverRewrite(const fs::path& dataFile) {
  const fs::path folder = Folder(ResolvedPath(dataFile));
  const fs::path marker = MarkerPath(dataFile);
  std::error_code ec;
  if (fs::exists(marker, ec)) {
    std::vector<std::string> lines;
    {
      // Closed before the steps: Windows removes no file that is open.
      std::ifstream in(marker);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::vector<CommitStep> steps;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
      // Only plain names in the library's own folder.
      const fs::path temp = filesafe::PathFromText(lines[i]);
      const fs::path target = filesafe::PathFromText(lines[i + 1]);
      if (temp.has_parent_path() || target.has_parent_path()) continue;
      CommitStep step{folder / temp, folder / target};
      if (i + 2 < lines.size() && lines[i + 2].starts_with("inode ")) {
        step.inode = std::strtoull(lines[i + 2].c_str() + 6, nullptr, 10);
        ++i;
      } else if (!fs::exists(step.temp, ec)) {
        continue;  // a marker without inodes: a step whose new file is gone was made
      }
      steps.push_back(step);
    }
    MakeSteps(steps, marker);
    SyncFolder(folder);
    fs::remove(marker, ec);
  }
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
