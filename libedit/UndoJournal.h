#pragma once
// The last changes made to one library, each with what it replaced, so that it can be taken
// back and made again. Every change is on the disk as soon as it is made; taking it back is
// another change, written through the same operations (TWIL::RewriteRange and the in-place
// offset writes), never by writing the files here. Only the entries a change replaced and
// the ones it wrote are kept, in memory, up to a cap.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileStamp.h"
#include "mywil.h"

namespace libedit {

// What a change touched of each entry in its range.
enum class ChangeScope {
  Entries,   // whole entries: inserted, removed or replaced
  Pictures,  // the pictures; each entry kept its offsets
  Offsets,   // the offsets; each entry kept its picture
};

class UndoJournal {
 public:
  static constexpr size_t kDefaultMemory = 64u << 20;
  static constexpr size_t kMaxChanges = 100;

  explicit UndoJournal(size_t memoryCap = kDefaultMemory) : memoryCap_(memoryCap) {}

  // Before a change of `count` entries from `start` of the open library (count 0: entries
  // inserted before `start`, or added at the end when it is the entry count). Keeps them.
  void Before(imagelib::TWIL& wil, ChangeScope scope, int start, int count);
  // After that change succeeded: keeps what it wrote, under `name` ("remove 10..12"). The
  // library is read again. Whatever could be undone before this change can still be; what
  // could be redone cannot.
  void After(imagelib::TWIL& wil, const std::string& name);
  // The change begun failed and wrote nothing.
  void Abandon() { pending_.reset(); }

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The name of the change Undo or Redo would take back or make again.
  const std::string& UndoName() const { return done_.back().name; }
  const std::string& RedoName() const { return undone_.back().name; }

  enum class Outcome { Done, Nothing, ChangedElsewhere, Failed };
  struct Result {
    Outcome outcome = Outcome::Done;
    filesafe::Message error;  // Failed: why, naming the file
  };
  // Takes back the last change, or makes the last one taken back again. Refused, with
  // nothing written, when the library's files are not as that step left them (another
  // program changed them since); the step stays, so nothing later is lost by trying.
  Result Undo(imagelib::TWIL& wil);
  Result Redo(imagelib::TWIL& wil);

 private:
  struct Entry {
    imagelib::TDIB picture;
    int16_t x = 0, y = 0;
  };
  struct Files {
    std::optional<filesafe::FileStamp> data, index;
    bool operator==(const Files&) const = default;
  };
  struct Step {
    std::string name;
    ChangeScope scope = ChangeScope::Entries;
    int start = 0;
    std::vector<Entry> before, after;
    Files left;  // the files when this step last became the next to undo (or redo)
    size_t Bytes() const;
  };

  // The entries as they are now; std::length_error past `budget` bytes, std::runtime_error
  // for an entry that does not decode whole.
  static std::vector<Entry> Keep(imagelib::TWIL& wil, ChangeScope scope, int start, int count,
                                 size_t budget);
  static Files FilesOf(const imagelib::TWIL& wil);
  // Whether the library holds `entries` where the step wrote or kept them.
  static bool StillHolds(imagelib::TWIL& wil, const Step& step, const std::vector<Entry>& entries);
  // Entries start..start+replaced-1 become `entries`, as `scope` says.
  static void Write(imagelib::TWIL& wil, ChangeScope scope, int start, int replaced,
                    const std::vector<Entry>& entries);
  static Result Move(imagelib::TWIL& wil, std::deque<Step>& from, std::deque<Step>& to, bool undo);
  void Trim();

  size_t memoryCap_;
  std::optional<Step> pending_;
  int countBefore_ = 0;
  std::deque<Step> done_, undone_;
};

}  // namespace libedit
