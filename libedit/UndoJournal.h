#pragma once
// The last changes made to one library, each with what it replaced, so that it can be taken
// back and made again. Every change is on the disk as soon as it is made; taking it back is
// another change, written through the same operations (TWIL::RewriteRange and the in-place
// offset writes, or TWIL::RewriteFiles), never by writing the files here. Only the entries a
// change replaced and the ones it wrote are kept, in memory, up to a cap. Where the library's
// entries do not lie one after the other in index order, rewriting them would lay them out
// anew: then the step keeps how both states lay (UndoLayout) and writes that layout back, so
// undo and redo give the files byte for byte. FileType 2 and .wis entries, which every writer
// encodes anew, are written back as entries that decode as they did.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileStamp.h"
#include "LibraryImage.h"
#include "UndoLayout.h"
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

  // Whether Before could keep a change of `count` entries from `start` within the cap, as far
  // as the entries' stored sizes tell before any is decoded: a question before the change can
  // say that it could not be undone.
  bool MayKeep(imagelib::TWIL& wil, ChangeScope scope, int start, int count) const;
  size_t MemoryCap() const { return memoryCap_; }

  // Before a change of `count` entries from `start` of the open library (count 0: entries
  // inserted before `start`, or added at the end when it is the entry count). Keeps them.
  void Before(imagelib::TWIL& wil, ChangeScope scope, int start, int count);
  // After that change succeeded: keeps what it wrote, under `name` ("remove 10..12"). The
  // library is read again. Whatever could be undone before this change can still be; what
  // could be redone cannot.
  void After(imagelib::TWIL& wil, const std::string& name);
  // The change begun failed and wrote nothing.
  void Abandon() {
    pending_.reset();
    layoutBefore_.reset();
  }

  bool CanUndo() const { return !done_.empty(); }
  // Why the changes before the next one to undo were given up, if they were.
  enum class Dropped { No, TooLarge, Unreadable };
  Dropped DroppedBecause() const { return dropped_; }
  bool CanRedo() const { return !undone_.empty(); }
  // The name of the change Undo or Redo would take back or make again; empty when there is
  // none.
  std::string UndoName() const { return done_.empty() ? std::string() : done_.back().name; }
  std::string RedoName() const { return undone_.empty() ? std::string() : undone_.back().name; }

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
  // An entry as kept: its picture's size and pixel bytes (rows as the picture holds them),
  // nothing more, so what the cap counts is what memory holds.
  struct Entry {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int16_t x = 0, y = 0;
    size_t Bytes() const { return pixels.size() + sizeof(Entry); }
    imagelib::TDIB Picture(int bitDepth) const;
  };
  struct Files {
    std::optional<filesafe::FileStamp> data, index;
    bool operator==(const Files&) const = default;
  };
  // Both states' files, each told over the other, and what the range held in each.
  struct Layouts {
    imagelib::TLibraryImage before, after;
    uint64_t beforePrint = 0, afterPrint = 0;
  };
  struct Step {
    std::string name;
    ChangeScope scope = ChangeScope::Entries;
    int start = 0;
    int replaced = 0, written = 0;     // entries of the range before and after the change
    std::vector<Entry> before, after;  // without layouts
    std::optional<Layouts> layouts;
    Files left;  // the files when this step last became the next to undo (or redo)
    size_t Bytes() const;
  };
  // What Before keeps of a library that needs its layout kept.
  struct LayoutBefore {
    LayoutSketch sketch;
    std::vector<int32_t> offsets;
    uint64_t fileSize = 0, print = 0;
  };

  // The entries as they are now; std::length_error past `budget` bytes, std::runtime_error
  // for an entry that does not decode whole.
  static std::vector<Entry> Keep(imagelib::TWIL& wil, ChangeScope scope, int start, int count,
                                 size_t budget);
  static Files FilesOf(const imagelib::TWIL& wil);
  // Whether writing `entries` back over what a change of start.. makes gives the library's
  // bytes back: its slots in order, sharing none, the index no longer than its table, the
  // range's entries one after the other, stored as a rewrite writes them, and no rewrite
  // that lines up blocks.
  static bool WrittenBackAlike(imagelib::TWIL& wil, ChangeScope scope, int start,
                               const std::vector<Entry>& entries);
  void Drop(Dropped why);
  // Completes a step whose layout Before kept; false, the history given up, when it cannot.
  bool KeepLayoutAfter(imagelib::TWIL& wil, Step& step);
  // Whether the library holds `entries` where the step wrote or kept them.
  static bool StillHolds(imagelib::TWIL& wil, const Step& step, const std::vector<Entry>& entries);
  // The same for a step that keeps layouts: the range as it left it (undo: after the change).
  static bool PrintHolds(imagelib::TWIL& wil, const Step& step, bool undo);
  // Entries start..start+replaced-1 become `entries`, as `scope` says.
  static void Write(imagelib::TWIL& wil, ChangeScope scope, int start, int replaced,
                    const std::vector<Entry>& entries);
  static Result Move(imagelib::TWIL& wil, std::deque<Step>& from, std::deque<Step>& to, bool undo);
  void Trim();

  size_t memoryCap_;
  std::optional<Step> pending_;
  std::optional<LayoutBefore> layoutBefore_;
  Dropped dropped_ = Dropped::No;
  int countBefore_ = 0;
  std::deque<Step> done_, undone_;
};

}  // namespace libedit
