#pragma once
// Files replaced so that no failure or crash leaves one half-written: the complete new
// contents are written to a hidden file beside the target (".NAME.<tag>-<random>"), put on
// the disk, and moved over the target in one step; the folder is then flushed so the move
// lasts. A file that does not exist yet is made with no name where the system allows it, and
// named once it is on the disk. What a writer that died left beside a target is found by its
// tag and removed by the next holder of the target's lock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Helpers.h"
#include "Message.h"
#include "System.h"

namespace filesafe {

// A new file beside its target, open for writing.
struct NewFile {
  std::filesystem::path path;
  sys::Native file = sys::kNone;
};

// A new, empty file beside `target` under a hidden name with `tag` that no other file has.
// With `like` it takes that file's permissions, owner and group. Empty path and `ec` set when
// the folder takes no new file or the owner cannot be given.
NewFile CreateBeside(const std::filesystem::path& target, const std::string& tag,
                     const sys::Status* like, std::error_code& ec);
// The start of the name of every file CreateBeside makes for `target` under `tag`.
std::string BesidePrefix(const std::filesystem::path& target, const std::string& tag);
// Removes what a writer left beside `target` under `tag`; whether anything was removed.
bool RemoveLeftovers(const std::filesystem::path& target, const std::string& tag);

// The step of a replacement that failed.
enum class Step { Create, Write, Flush, Move };

// Writes `bytes` as a complete file beside `target` (see CreateBeside), puts it on the disk
// and closes it. Its path, or empty with `step` and `ec` telling what failed; nothing is left
// behind then.
std::filesystem::path WriteBeside(const std::filesystem::path& target, const std::string& tag,
                                  const sys::Status* like, std::span<const uint8_t> bytes,
                                  Step& step, std::error_code& ec);
// Moves a complete new file over `target` and makes the move last; on failure the new file is
// removed and `target` is as it was.
bool PutInPlace(const std::filesystem::path& written, const std::filesystem::path& target,
                std::error_code& ec);

// Writes `bytes` as the contents of `path` the way an in-place save would, and no more: a
// file the user may not write is refused, a symbolic link is written through to its target,
// and the target keeps its mode, owner, group and hard links. Where the platform allows it the
// new contents are written beside the file and moved over it, so a failure leaves the old file
// whole; where it does not (several hard links, an owner the process cannot give a new file,
// a folder that takes no new file), the bytes are written in place. A missing file is made.
// std::runtime_error ("Cannot create file ...", naming the file and the reason) otherwise; a
// refused file is left untouched.
// Where the bytes are written in place, a complete, flushed copy of the old bytes is made
// first beside the file (".NAME.before-<id>"), locked while the write goes on and removed
// once the new bytes are on the disk; the next save of the file that finds a dead writer's
// copy puts the file back from it first. Where the folder takes no new file, the file is
// written in place with no copy.
void ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// Puts back, from the copy of its old bytes, a file that a save in place killed before it
// was done left behind; nothing where there is none. As ReplaceFileContents throws.
void MendInterrupted(const std::filesystem::path& path);

// For tests: called with the name of each step of a save as it is reached ("flush": a batch
// is about to be put on the disk; "place" and "placed": before and after it is put in place),
// so that a test may make the save fail, end or wait there.
using StepHook = void (*)(const char* step);
void SetStepHook(StepHook hook);

// Replaces many files the same way for far fewer flushes of the disk: each file's new contents
// are written as they come, with no name where the system allows it (else beside the file),
// and Flush puts them all on the disk (the first flush commits the file system's journal for
// the rest), gives each its file's name and flushes each folder once. A crash leaves every
// file old or new, and nothing beside them but for a file named in the instant before it
// took its place; a file counts as replaced only once Flush has said so. A file that must be
// written in place is written and flushed at once, and Flush tells it replaced in its turn.
// No old file is ever written again: another program may have opened or linked it.

class ReplaceBatch {
 public:
  // With `helpers` and `placers`, the files are put on the disk (WriteOut) and in place
  // (PutInPlace) on those threads; without, on threads of its own for each step.
  explicit ReplaceBatch(std::shared_ptr<Helpers> helpers = nullptr,
                        std::shared_ptr<Helpers> placers = nullptr)
      : helpers_(std::move(helpers)), placers_(std::move(placers)) {}
  // Helpers beside the flushing thread. The steps wait on the disk, not the processor:
  // measured on batches of 64 files, 16 threads waiting at once put them on the disk sooner
  // than 4 or 32, on a quiet disk and on a busy one.
  static constexpr size_t kHelpers = 15;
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
  // fails; that one and those after it are left as they were (but for files written in place
  // by Add). Returns, in that order, an empty message for each file added and replaced and the
  // error ("Cannot create file ...") for each not.
  std::vector<Message> Flush();
  // Flush in its two steps, so that one batch may be put on the disk while the one before it
  // is put in place: WriteOut puts the new contents on the disk, PutInPlace (after it) does
  // the rest. One WriteOut at a time on one set of helpers.
  void WriteOut();
  std::vector<Message> PutInPlace();

 private:
  struct Waiting {
    std::filesystem::path path, target;
    NewFile twin;  // its path empty while it has no name
    // The file replaced, held open until its place is taken, so that the freeing of its
    // blocks (slow where the disk is told of each) falls on the helpers, all at once.
    sys::Native old;
    bool replaces;  // a file that existed when added
    bool inPlace;   // written in place and flushed by Add, with no twin
  };
  static Helpers& Threads(const std::shared_ptr<Helpers>& kept, std::optional<Helpers>& own,
                          size_t steps);
  std::shared_ptr<Helpers> helpers_, placers_;
  std::vector<Waiting> pending_;
  std::vector<std::error_code> errors_;  // WriteOut's, one a pending file
  size_t pendingBytes_ = 0;
};

}  // namespace filesafe
