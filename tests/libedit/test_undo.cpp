// The undo journal: every kind of change, taken back, leaves both files byte for byte as
// before it, and made again, byte for byte as after it; a library another program changed
// since is refused and not written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "ScratchMount.h"
#include "TempDir.h"
#include "UndoJournal.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;
using libedit::ChangeScope;
using libedit::UndoJournal;

namespace {

// Entry k: (4 + 4k) x 3, offsets (k, -k), bytes counting from k.
RawEntry Old(int k, int bytesPerPixel = 1) {
  RawEntry e{int16_t(4 + 4 * k), 3, int16_t(k), int16_t(-k), {}};
  for (int i = 0; i < e.width * e.height * bytesPerPixel; ++i) e.pixels.push_back(uint8_t(k + i));
  return e;
}

// A w x h 24-bit bitmap of one colour.
std::vector<uint8_t> SolidBmp(int w, int h, uint8_t shade) {
  const int row = (3 * w + 3) / 4 * 4;
  return Bmp({.width = w,
              .height = h,
              .depth = 24,
              .pixels = std::vector<uint8_t>(size_t(row) * h, shade)});
}
TDIB Picture(int w, int h, uint8_t shade) {
  TDIB picture;
  picture.LoadFromBytes(SolidBmp(w, h, shade));
  return picture;
}

// Six slots, as other tools leave libraries: stored out of order, sharing bytes, with bytes
// between entries and after the index's table. Slot 0's entry is stored first, as FileType 1
// needs.
struct Layout {
  const char* name;
  std::vector<int> stored;  // Old(k) of each stored entry
  std::vector<int> slots;   // slot i lists stored entry slots[i]; empty: one each, in order
  size_t gap = 0;
  std::vector<uint8_t> indexTail;
};
const Layout kLayouts[] = {
    {"ordered", {0, 1, 2, 3, 4, 5}, {}},
    {"reversed", {0, 5, 4, 3, 2, 1}, {0, 5, 4, 3, 2, 1}},
    {"shared", {0, 1, 2, 3}, {0, 3, 3, 1, 2, 1}},
    {"gaps", {0, 1, 2, 3, 4, 5}, {}, 3, {0xAA, 0xBB}},
    {"shared, out of order, gaps", {0, 3, 2, 1}, {0, 3, 2, 1, 1, 0}, 2, {0xCC}},
};

struct Files {
  std::vector<uint8_t> data, index;
  bool operator==(const Files&) const = default;
};

class UndoTest : public TempDirTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenLibrary(kLayouts[0], "lib.wil"));
    // Numbered pictures for the range imports (as an export names them), and two more.
    const fs::path pics = dir / "pics";
    fs::create_directories(pics);
    for (int k = 0; k < 6; ++k) {
      WriteFile(pics / ("00000" + std::to_string(k) + ".bmp"), SolidBmp(5 + k, 2, uint8_t(40 * k)));
    }
  }
  // Writes the layout as `name` and opens it in place of the library open.
  void OpenLibrary(const Layout& layout, const std::string& name, int32_t colors = 256) {
    RawLibrary lib{.fileType = GetParam(),
                   .colorCount = colors,
                   .slotEntries = layout.slots,
                   .gapAfterEntry = layout.gap,
                   .indexTail = layout.indexTail};
    for (int k : layout.stored) lib.entries.push_back(Old(k, colors == 256 ? 1 : 2));
    WriteRawLibrary(dir / name, lib);
    wil.Close();
    wil.FileName = (dir / name).string();
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
    ASSERT_EQ(wil.FileType, GetParam());
    ASSERT_EQ(wil.ListedCount(), 6);
  }
  Files Now() { return {ReadFile(wil.FileName), ReadFile(wil.IndexFileName())}; }
  // Makes the change as the editor does, between Before and After.
  void Change(ChangeScope scope, int start, int count, const std::function<bool()>& change) {
    journal.Before(wil, scope, start, count);
    ASSERT_TRUE(change());
    journal.After(wil, "change");
  }

  TWIL wil;
  UndoJournal journal;
};

using Outcome = UndoJournal::Outcome;

struct Case {
  const char* name;
  ChangeScope scope;
  int start, count;
  std::function<bool(TWIL&, const fs::path&)> change;
};

const Case kCases[] = {
    {"append", ChangeScope::Entries, 6, 0,
     [](TWIL& w, const fs::path&) { return w.AppendPicture(Picture(7, 3, 90), 3, 4); }},
    {"insert", ChangeScope::Entries, 2, 0,
     [](TWIL& w, const fs::path&) {
       return libedit::InsertPicture(w, 2, Picture(7, 3, 90), 1, -1).ok;
     }},
    {"replace range", ChangeScope::Entries, 1, 3,
     [](TWIL& w, const fs::path& pics) {
       return libedit::ImportPicturesWithOffsets(w, pics, libedit::ImportMethod::Number, 1, 3,
                                                 libedit::OffsetPair{9, 8})
           .ok;
     }},
    {"remove", ChangeScope::Entries, 1, 3,
     [](TWIL& w, const fs::path&) { return libedit::RemoveRange(w, 1, 3).ok; }},
    {"remove the last", ChangeScope::Entries, 5, 1,
     [](TWIL& w, const fs::path&) { return libedit::RemoveRange(w, 5, 5).ok; }},
    {"blank", ChangeScope::Pictures, 2, 3,
     [](TWIL& w, const fs::path&) { return libedit::BlankRange(w, 2, 4).ok; }},
    {"pictures only", ChangeScope::Pictures, 0, 2,
     [](TWIL& w, const fs::path& pics) { return libedit::ImportPicturesOnly(w, pics, 0, 1).ok; }},
    {"offsets only", ChangeScope::Offsets, 1, 4,
     [](TWIL& w, const fs::path&) {
       return libedit::ImportOffsetsOnly(w, {}, 1, 4, libedit::OffsetPair{-5, 6}).ok;
     }},
    {"X", ChangeScope::Offsets, 4, 1, [](TWIL& w, const fs::path&) { return w.SetEntryX(4, 77); }},
    {"Y", ChangeScope::Offsets, 0, 1, [](TWIL& w, const fs::path&) { return w.SetEntryY(0, -9); }},
    {"lead in, same size", ChangeScope::Entries, 0, 1,
     [](TWIL& w, const fs::path&) { return w.ReplacePicture(0, Picture(4, 3, 200)); }},
    {"lead in, larger", ChangeScope::Entries, 3, 1,
     [](TWIL& w, const fs::path&) { return w.ReplacePicture(3, Picture(30, 9, 200)); }},
};

}  // namespace

TEST_P(UndoTest, EveryChangeIsUndoneAndRedoneByteForByteOnEveryLayout) {
  for (const int32_t colors : {256, 0x10000}) {
    for (const Layout& layout : kLayouts) {
      ASSERT_NO_FATAL_FAILURE(OpenLibrary(layout, std::string(layout.name) + ".wil", colors));
      journal = UndoJournal();
      for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " on " + layout.name + ", " + std::to_string(colors) +
                     " colours");
        const Files before = Now();
        Change(c.scope, c.start, c.count, [&] { return c.change(wil, dir / "pics"); });
        const Files after = Now();
        ASSERT_NE(after, before);
        ASSERT_TRUE(journal.CanUndo());
        EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
        EXPECT_EQ(Now(), before);
        EXPECT_FALSE(journal.CanUndo());
        EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
        EXPECT_EQ(Now(), after);
        // Back to the start for the next case, which is made on the library as it was.
        EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Nothing);
      }
    }
  }
}

// Several changes, on an ordered library and on one whose steps keep its layout: undone in
// turn back to the first bytes, and made again up to the last.
TEST_P(UndoTest, ChangesAreUndoneInTurnAndANewChangeEndsRedo) {
  for (const Layout& layout : {kLayouts[0], kLayouts[4]}) {
    SCOPED_TRACE(layout.name);
    ASSERT_NO_FATAL_FAILURE(OpenLibrary(layout, std::string(layout.name) + ".wil"));
    journal = UndoJournal();
    const Files start = Now();
    Change(ChangeScope::Entries, 1, 2, [&] { return libedit::RemoveRange(wil, 1, 2).ok; });
    const Files removed = Now();
    Change(ChangeScope::Offsets, 0, 1, [&] { return wil.SetEntryX(0, 12); });
    const Files moved = Now();
    Change(ChangeScope::Entries, 1, 0,
           [&] { return libedit::InsertPicture(wil, 1, Picture(7, 3, 90), 1, -1).ok; });
    const Files inserted = Now();
    EXPECT_EQ(journal.UndoName(), "change");
    for (const Files* now : {&moved, &removed, &start}) {
      EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
      EXPECT_EQ(Now(), *now);
    }
    for (const Files* now : {&removed, &moved, &inserted}) {
      EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
      EXPECT_EQ(Now(), *now);
    }
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
    EXPECT_EQ(Now(), removed);
    EXPECT_TRUE(journal.CanRedo());
    Change(ChangeScope::Entries, 6 - 2, 0, [&] { return wil.AppendEmpty(); });
    EXPECT_FALSE(journal.CanRedo());
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
    EXPECT_EQ(Now(), start);
  }
}

// The menu names the step each side would take next; a side with nothing on it names none,
// as a new journal and one whose every change was undone or made again have.
TEST_P(UndoTest, EachSideNamesItsNextStepAndAnEmptySideNone) {
  EXPECT_EQ(journal.UndoName(), "");
  EXPECT_EQ(journal.RedoName(), "");
  for (const char* name : {"X of 0", "Y of 0"}) {
    journal.Before(wil, ChangeScope::Offsets, 0, 1);
    ASSERT_TRUE(name[0] == 'X' ? wil.SetEntryX(0, 12) : wil.SetEntryY(0, 13));
    journal.After(wil, name);
  }
  using Names = std::pair<std::string, std::string>;  // what Undo and Redo would take
  const auto names = [&] { return Names(journal.UndoName(), journal.RedoName()); };
  EXPECT_EQ(names(), Names("Y of 0", ""));
  ASSERT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(names(), Names("X of 0", "Y of 0"));
  ASSERT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(names(), Names("", "X of 0"));
  ASSERT_EQ(journal.Redo(wil).outcome, Outcome::Done);
  ASSERT_EQ(journal.Redo(wil).outcome, Outcome::Done);
  EXPECT_EQ(names(), Names("Y of 0", ""));
}

// Another program's change since, in place within the clock's tick or by growing the file:
// the step is refused, nothing is written, and the step is kept; also where the step keeps
// the library's layout.
TEST_P(UndoTest, UndoAfterAnotherProgramsChangeIsRefused) {
  const std::vector<std::function<void(TWIL&)>> others = {
      [](TWIL& other) { ASSERT_TRUE(other.SetEntryY(2, 55)); },
      [](TWIL& other) { ASSERT_TRUE(other.AppendEmpty()); },
  };
  for (const auto& [layout, otherChange] :
       {std::pair{kLayouts[0], others[0]}, std::pair{kLayouts[0], others[1]},
        std::pair{kLayouts[4], others[0]}, std::pair{kLayouts[4], others[1]}}) {
    ASSERT_NO_FATAL_FAILURE(OpenLibrary(layout, std::string(layout.name) + ".wil"));
    Change(ChangeScope::Offsets, 2, 1, [&] { return wil.SetEntryX(2, 33); });
    TWIL other;
    other.FileName = wil.FileName;
    other.Open();
    otherChange(other);
    other.Close();
    const Files changedElsewhere = Now();
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::ChangedElsewhere);
    EXPECT_EQ(Now(), changedElsewhere);
    EXPECT_TRUE(journal.CanUndo());
    journal = UndoJournal();
  }
}

// The last kMaxChanges changes can be undone; past the memory cap a change cannot be, and
// neither can any made before it.
TEST_P(UndoTest, OnlyTheLastChangesAreKept) {
  const Files start = Now();
  for (int i = 0; i <= int(UndoJournal::kMaxChanges); ++i) {
    Change(ChangeScope::Offsets, 0, 1, [&] { return wil.SetEntryX(0, int16_t(100 + i)); });
  }
  int undone = 0;
  while (journal.Undo(wil).outcome == Outcome::Done) ++undone;
  EXPECT_EQ(undone, int(UndoJournal::kMaxChanges));
  wil.GetBitmap(0);
  EXPECT_EQ(wil.px, 100);  // the first change stays
  EXPECT_NE(Now(), start);

  journal = UndoJournal(4096);
  Change(ChangeScope::Offsets, 1, 1, [&] { return wil.SetEntryX(1, 1); });
  ASSERT_TRUE(journal.CanUndo());
  EXPECT_EQ(journal.DroppedBecause(), UndoJournal::Dropped::No);
  Change(ChangeScope::Entries, 6, 0, [&] { return wil.AppendPicture(Picture(80, 80, 9), 0, 0); });
  EXPECT_FALSE(journal.CanUndo());
  EXPECT_EQ(journal.DroppedBecause(), UndoJournal::Dropped::TooLarge);
}

// On a library stored out of order, a step keeps the bytes of the entries it replaced and a
// few numbers for each kept one, never a copy of the library: a removal of one entry fits a
// cap far below the library's size, and is still undone byte for byte.
TEST_P(UndoTest, AStepOnALibraryOutOfOrderKeepsOnlyWhatTheChangeReplaced) {
  std::vector<RawEntry> entries;
  for (int k = 0; k < 8; ++k) {
    entries.push_back({64, 64, int16_t(k), 0, std::vector<uint8_t>(64 * 64, uint8_t(k + 1))});
  }
  WriteRawLibrary(
      dir / "big.wil",
      {.fileType = GetParam(), .entries = entries, .slotEntries = {0, 7, 6, 5, 4, 3, 2, 1}});
  wil.Close();
  wil.FileName = (dir / "big.wil").string();
  wil.Open();
  ASSERT_TRUE(wil.IsOpen());
  const Files before = Now();
  ASSERT_GT(before.data.size(), 8u * 4096);
  journal = UndoJournal(3 * 4096);
  // Told before the change, from the stored sizes: one entry can be kept, all eight not.
  EXPECT_TRUE(journal.MayKeep(wil, ChangeScope::Entries, 2, 1));
  EXPECT_FALSE(journal.MayKeep(wil, ChangeScope::Entries, 0, 8));
  EXPECT_TRUE(journal.MayKeep(wil, ChangeScope::Offsets, 0, 8));
  Change(ChangeScope::Entries, 2, 1, [&] { return libedit::RemoveRange(wil, 2, 2).ok; });
  ASSERT_TRUE(journal.CanUndo());
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), before);
  Change(ChangeScope::Entries, 0, 7, [&] { return libedit::RemoveRange(wil, 0, 6).ok; });
  EXPECT_EQ(journal.DroppedBecause(), UndoJournal::Dropped::TooLarge);
}

// The cap counts the bytes kept: a change of many small entries fits a cap a few times their
// stored size, and is undone byte for byte.
TEST_P(UndoTest, ManySmallEntriesAreCountedByTheBytesKept) {
  std::vector<RawEntry> entries;
  for (int k = 0; k < 200; ++k) {
    entries.push_back({4, 4, int16_t(k), 0, std::vector<uint8_t>(16, uint8_t(k + 1))});
  }
  WriteRawLibrary(dir / "small.wil", {.fileType = GetParam(), .entries = entries});
  wil.Close();
  wil.FileName = (dir / "small.wil").string();
  wil.Open();
  ASSERT_TRUE(wil.IsOpen());
  const Files before = Now();
  journal = UndoJournal(32 * 1024);  // 200 entries of 16 pixel bytes, with room to spare
  EXPECT_TRUE(journal.MayKeep(wil, ChangeScope::Entries, 0, 200));
  Change(ChangeScope::Entries, 0, 200, [&] { return libedit::RemoveRange(wil, 0, 199).ok; });
  ASSERT_TRUE(journal.CanUndo());
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), before);
}

// An entry that does not decode whole cannot be written back: the history is given up, and
// says why.
TEST_P(UndoTest, AnEntryThatDoesNotDecodeWholeDropsTheHistory) {
  RawEntry huge{2001, 1, 0, 0, std::vector<uint8_t>(2001, 7)};
  WriteRawLibrary(dir / "huge.wil", {.fileType = GetParam(), .entries = {Old(0), huge}});
  wil.Close();
  wil.FileName = (dir / "huge.wil").string();
  wil.Open();
  Change(ChangeScope::Offsets, 0, 1, [&] { return wil.SetEntryX(0, 3); });
  ASSERT_TRUE(journal.CanUndo());
  Change(ChangeScope::Offsets, 1, 1, [&] { return wil.SetEntryX(1, 3); });
  EXPECT_FALSE(journal.CanUndo());
  EXPECT_EQ(journal.DroppedBecause(), UndoJournal::Dropped::Unreadable);
}

// Entries stored out of order (entry 0 first, as FileType 1 needs), two slots sharing one
// entry's bytes: the removal lays the entries out anew, one by one in index order; undo
// gives back the old layout, byte for byte, and redo the new one.
TEST_P(UndoTest, UndoOnALibraryStoredOutOfOrderWithSharedSlotsGivesBackItsBytes) {
  std::vector<RawEntry> entries;
  for (int k = 0; k < 4; ++k) entries.push_back(Old(k));
  WriteRawLibrary(dir / "mixed.wil",
                  {.fileType = GetParam(), .entries = entries, .slotEntries = {0, 3, 3, 1, 2}});
  wil.Close();
  wil.FileName = (dir / "mixed.wil").string();
  wil.Open();
  ASSERT_TRUE(wil.IsOpen());
  const Files before = Now();
  Change(ChangeScope::Entries, 1, 2, [&] { return libedit::RemoveRange(wil, 1, 2).ok; });
  const Files after = Now();
  ASSERT_EQ(wil.ListedCount(), 3);
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), after);
}

// Where the file system shares blocks between files, a rewrite may leave a few bytes before
// the tail so that its blocks line up and are shared: undo and redo still give the files
// byte for byte.
TEST_P(UndoTest, UndoIsByteForByteWhereTheFileSystemSharesBlocks) {
  ReflinkMount xfs(dir / "xfs");
  if (!xfs.Mounted()) GTEST_SKIP() << xfs.Error();
  for (const auto& [name, scope, start, count, change] :
       std::vector<std::tuple<const char*, ChangeScope, int, int, std::function<bool()>>>{
           {"remove", ChangeScope::Entries, 5, 3,
            [&] { return libedit::RemoveRange(wil, 5, 7).ok; }},
           {"insert", ChangeScope::Entries, 5, 0,
            [&] { return libedit::InsertPicture(wil, 5, Picture(7, 3, 90), 1, -1).ok; }},
           {"blank", ChangeScope::Pictures, 5, 2,
            [&] { return libedit::BlankRange(wil, 5, 6).ok; }},
       }) {
    SCOPED_TRACE(name);
    // 40 KB of entries of 1 KB: a tail of several blocks after any range.
    RawLibrary lib{.fileType = GetParam()};
    for (int k = 0; k < 40; ++k) {
      lib.entries.push_back({32, 32, int16_t(k), 0, std::vector<uint8_t>(32 * 32, uint8_t(k))});
    }
    WriteRawLibrary(dir / "xfs" / "lib.wil", lib);
    wil.Close();
    wil.FileName = (dir / "xfs" / "lib.wil").string();
    wil.Open();
    journal = UndoJournal();
    const Files before = Now();
    Change(scope, start, count, change);
    const Files after = Now();
    EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
    EXPECT_EQ(Now(), after);
  }
  wil.Close();
}

INSTANTIATE_TEST_SUITE_P(FileTypes, UndoTest, ::testing::Values(0, 1));
