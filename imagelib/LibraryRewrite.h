#pragma once
// Rewrites a library's data and index files without ever leaving them half-written:
// complete new files are built beside the old ones, put on the disk, and put in place by
// rename under a commit marker, so a process killed between the two renames is rolled
// forward the next time the library is opened. Until the commit, the library is untouched;
// an error or a stop before it only removes the new files. The library's lock is held from
// start to end, so no other writer can change, finish or remove any of it meanwhile.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "FileNames.h"
#include "LibraryLock.h"

namespace imagelib {

// One new file being built: written in order, patched in place, or filled with byte
// ranges of another file, which are copied in chunks, not through memory as a whole.
class RewriteFile {
 public:
  RewriteFile(const std::filesystem::path& finalPath, const std::filesystem::path& dataFile,
              const char* role);
  void Append(const void* data, size_t len);
  // Appends `length` bytes of `from` at `offset`. Where the file system shares extents
  // between files, the blocks that line up in both files are shared instead of copied.
  void AppendCopy(const FileStream& from, uint64_t offset, uint64_t length);
  void WriteAt(uint64_t offset, const void* data, size_t len);
  // Whether a copy into this file has shared blocks with its source: then bytes that land
  // at the same place in a block as in their source are shared, not copied.
  // Untried yet, the answer is the file system's kind: one known to share blocks.
  bool SharesBlocks() const;
  static constexpr uint64_t kShareBlock = 4096;
  uint64_t Size() const { return size_; }

  const std::filesystem::path& FinalPath() const { return finalPath_; }
  const std::filesystem::path& TempPath() const { return tempPath_; }
  FileStream& Stream() { return out_; }
  // Puts the file on the disk and closes it, after making sure that the file at its
  // temporary name is still this one and holds every byte written.
  void Finish();
  // Whether the file now at the final name is this one.
  bool IsInPlace() const;

 private:
  std::filesystem::path finalPath_, tempPath_;
  FileStream out_;
  uint64_t size_ = 0;
  uint64_t flushedTo_ = 0;
  enum class Sharing { Untried, Works, Fails } sharing_ = Sharing::Untried;
  void CopyBytes(const FileStream& from, uint64_t offset, uint64_t length);
  bool ShareBlocks(const FileStream& from, uint64_t offset, uint64_t length);
  filesafe::FileStamp stamp_;  // of the new file as made: which file it is
};

class LibraryRewrite {
 public:
  // Takes the library's lock (waiting a little for another writer) and starts new files.
  LibraryRewrite(const std::filesystem::path& dataFile, const std::filesystem::path& indexFile);
  // For a writer that already holds the lock and has checked the library under it.
  LibraryRewrite(LibraryLock held, const std::filesystem::path& dataFile,
                 const std::filesystem::path& indexFile);
  ~LibraryRewrite();
  LibraryRewrite(const LibraryRewrite&) = delete;
  LibraryRewrite& operator=(const LibraryRewrite&) = delete;

  RewriteFile& Data() { return data_; }
  RewriteFile& Index() { return index_; }
  // Puts both new files in place; throws std::runtime_error when they are not both in
  // place afterwards. A failure before the marker leaves the old files. `closeOld` closes
  // the caller's own handles on the old files first, since a file held open cannot be
  // replaced on Windows; the caller opens the files again afterwards, whatever the outcome.
  void Commit(const std::function<void()>& closeOld = {});
  // Puts only the new index in place (a repair that leaves the data file as it is), or only
  // the new data file (a .wis file, which holds its own entry table); the other new file
  // is removed. `closeOld` as for Commit.
  void CommitIndexOnly(const std::function<void()>& closeOld = {});
  void CommitDataOnly(const std::function<void()>& closeOld = {});

 private:
  void ForgetOldData();
  void CommitOne(RewriteFile& kept, RewriteFile& dropped, const std::function<void()>& closeOld);

  LibraryLock lock_;
  RewriteFile data_, index_;
  bool committed_ = false;
  std::thread forgetting_;  // joined before the lock ends
};

// Whether a rewrite of this data file may leave a few bytes before a tail it copies, so that
// the tail's blocks line up with the old file's and are shared (a file system that shares
// blocks between files).
bool RewriteMayAlignTail(const FileStream& data);
// The name every file of a rewrite of `dataFile` begins with, beside it.
std::string RewriteFilePrefix(const std::filesystem::path& dataFile);
// Finishes a rewrite whose commit was interrupted and removes the files of one that never
// reached its commit. Only the holder of the library's lock may call it.
void RecoverRewrite(const std::filesystem::path& dataFile);
// Whether a rewrite of this library has left files beside it (finished or not).
bool HasRewriteFiles(const std::filesystem::path& dataFile);
// Whether a rewrite of this library is between its two renames.
bool IsCommitting(const std::filesystem::path& dataFile);

}  // namespace imagelib
