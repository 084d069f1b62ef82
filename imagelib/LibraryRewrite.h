#pragma once
// Rewrites a library's data and index files without ever leaving them half-written:
// complete new files are built beside the old ones, put on the disk, and put in place by
// rename under a commit marker, so a process killed between the two renames is rolled
// forward the next time the library is opened. Until the commit, the library is untouched;
// an error or a stop before it only removes the new files.

#include <cstdint>
#include <filesystem>

#include "FileStream.h"

namespace imagelib {

// One new file being built: written in order, patched in place, or filled with byte
// ranges of another file, which are copied in chunks, not through memory as a whole.
class RewriteFile {
 public:
  explicit RewriteFile(const std::filesystem::path& finalPath);
  void Append(const void* data, size_t len);
  void AppendCopy(const FileStream& from, uint64_t offset, uint64_t length);
  void WriteAt(uint64_t offset, const void* data, size_t len);
  uint64_t Size() const { return size_; }

  const std::filesystem::path& FinalPath() const { return finalPath_; }
  const std::filesystem::path& TempPath() const { return tempPath_; }
  FileStream& Stream() { return out_; }

 private:
  std::filesystem::path finalPath_, tempPath_;
  FileStream out_;
  uint64_t size_ = 0;
  uint64_t flushedTo_ = 0;
};

class LibraryRewrite {
 public:
  LibraryRewrite(const std::filesystem::path& dataFile, const std::filesystem::path& indexFile);
  ~LibraryRewrite();
  LibraryRewrite(const LibraryRewrite&) = delete;
  LibraryRewrite& operator=(const LibraryRewrite&) = delete;

  RewriteFile& Data() { return data_; }
  RewriteFile& Index() { return index_; }
  // Puts both new files in place; throws std::runtime_error, leaving the old ones, when
  // anything before the marker fails.
  void Commit();

 private:
  RewriteFile data_, index_;
  bool committed_ = false;
};

// The name a new file is built under, beside the file it replaces.
std::filesystem::path RewriteTempPath(const std::filesystem::path& finalPath);
// Finishes a rewrite whose commit was interrupted, or removes the new data file of one that
// never reached its commit. Called before a library is opened.
void RecoverRewrite(const std::filesystem::path& dataFile);

}  // namespace imagelib
