#pragma once
// Replacing a file's contents the way an in-place save would, and no more: a file the user
// may not write is refused, a symbolic link is written through to its target, and the
// target keeps its mode, owner, group and hard links. Where the platform allows it the
// new contents are written beside the file and renamed over it, so a failure leaves the
// old file whole; where it does not (several hard links, an owner the process cannot give
// a new file, a folder that takes no new file), the prepared bytes are written in place.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace imagelib {

// Writes `bytes` as the contents of `path`, creating it when it does not exist.
// std::runtime_error ("Cannot create file ...", naming the file and the reason) otherwise;
// a refused file is left untouched.
void ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Replaces many files the same way for far fewer flushes of the disk: each file's new contents
// are written beside it as they come, and Flush puts them all on the disk (the first flush
// commits the file system's journal for the rest), renames each over its file and flushes
// each folder once. A crash leaves every file old or new; a file counts as replaced only once
// Flush has said so. A file that must be written in place is written and flushed at once.
class ReplaceBatch {
 public:
  ReplaceBatch() = default;
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;
  // New contents not flushed are dropped: their files stay as they were.
  ~ReplaceBatch();

  // Throws as ReplaceFileContents does, for this file alone; the batch goes on.
  void Add(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  // Files added and not yet flushed, and the bytes they hold.
  size_t Pending() const { return pending_.size(); }
  size_t PendingBytes() const { return pendingBytes_; }
  // Puts the pending files in place, in the order they were added, up to the first that
  // fails; that one and those after it are left as they were. Returns, in that order, an
  // empty text for each file replaced and the error ("Cannot create file ...") for each not.
  std::vector<std::string> Flush();

 private:
  struct Waiting {
    std::filesystem::path path, target, twin;
    int fd;
  };
  std::vector<Waiting> pending_;
  size_t pendingBytes_ = 0;
};

}  // namespace imagelib
