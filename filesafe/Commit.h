#pragma once
// Several files changed as one: complete new files, each beside the file it replaces, take
// their places (or old files go) so that no failure and no crash leaves some of them new and
// others old. A marker file names every step; it is written whole, put on the disk and
// renamed into place before the first step, and removed after the last. Each step can be
// told done or not by the identity of the files under its names, so whoever next holds the
// targets' lock and finds the marker finishes the change (RecoverCommit), or undoes the steps
// made where one is refused. The caller holds the lock that guards the targets throughout.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace filesafe {

// One step. Names are relative to the marker's folder (a table's files may lie elsewhere
// through links); a new or kept file lies beside its target.
struct CommitStep {
  // The new file that takes `target`'s place; empty where `target` is removed.
  std::string made;
  std::string target;
  // Where a removed target waits until the end, so that its removal can be undone.
  std::string kept;
  // The new file's identity (0 in markers of older writers, which named none) and the old
  // target's (0 where there was none).
  uint64_t madeId = 0, oldId = 0;

  friend bool operator==(const CommitStep&, const CommitStep&) = default;
};

// The marker's text and its reading: nothing where the bytes are not a whole marker.
std::string CommitMarkerText(const std::vector<CommitStep>& steps);
std::optional<std::vector<CommitStep>> ParseCommitMarker(std::span<const uint8_t> bytes);

// A change of several files, to be put in place under the marker `marker`.
class Commit {
 public:
  explicit Commit(std::filesystem::path marker) : marker_(std::move(marker)) {}
  // `made` (complete and on the disk, beside `target`) takes the place of `target`.
  void Put(const std::filesystem::path& made, const std::filesystem::path& target);
  // `target` goes where it exists.
  void Remove(const std::filesystem::path& target);
  // Makes the change. Throws filesafe::Error when it is not wholly made: before the marker
  // and where every step made could be undone, nothing has changed (the new files are
  // removed); otherwise the marker stays and the next RecoverCommit finishes it. A marker
  // already there must have been recovered first.
  void Run();

 private:
  std::filesystem::path marker_;
  std::vector<std::filesystem::path> made_, targets_;
};

// Whether a change under `marker` was begun and not ended (or is being made now).
bool CommitPending(const std::filesystem::path& marker);
// Finishes the change under `marker`, if there is one; the caller holds the targets' lock.
// `mayTarget` says which names (relative to the marker's folder) the change may replace or
// remove, so that a marker can touch nothing else. Throws filesafe::Error where the marker cannot
// be read or the change cannot be finished (or undone); the marker then stays.
void RecoverCommit(const std::filesystem::path& marker,
                   const std::function<bool(const std::string& name)>& mayTarget);

// For tests: called at each point where a commit may be cut off (0 once the marker is in
// place, i after step i, steps + 1 once the old files are gone).
void SetCommitHook(std::function<void(size_t point)> hook);

}  // namespace filesafe
