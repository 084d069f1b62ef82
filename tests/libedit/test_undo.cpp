// The undo journal: every kind of change, taken back, leaves both files byte for byte as
// before it, and made again, byte for byte as after it; a library another program changed
// since is refused and not written.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "TempDir.h"
#include "UndoJournal.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;
using libedit::ChangeScope;
using libedit::UndoJournal;

namespace {

// Entry k: (4 + 4k) x 3, offsets (k, -k), bytes counting from k.
RawEntry Old(int k) {
  RawEntry e{int16_t(4 + 4 * k), 3, int16_t(k), int16_t(-k), {}};
  for (int i = 0; i < e.width * e.height; ++i) e.pixels.push_back(uint8_t(k + i));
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

struct Files {
  std::vector<uint8_t> data, index;
  bool operator==(const Files&) const = default;
};

class UndoTest : public TempDirTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::vector<RawEntry> entries;
    for (int k = 0; k < 6; ++k) entries.push_back(Old(k));
    WriteRawLibrary(dir / "lib.wil", {.fileType = GetParam(), .entries = entries});
    wil.FileName = (dir / "lib.wil").string();
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
    // Numbered pictures for the range imports (as an export names them), and two more.
    const fs::path pics = dir / "pics";
    fs::create_directories(pics);
    for (int k = 0; k < 6; ++k) {
      WriteFile(pics / ("00000" + std::to_string(k) + ".bmp"), SolidBmp(5 + k, 2, uint8_t(40 * k)));
    }
  }
  Files Now() { return {ReadFile(dir / "lib.wil"), ReadFile(wil.IndexFileName())}; }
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

TEST_P(UndoTest, EveryChangeIsUndoneAndRedoneByteForByte) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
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

TEST_P(UndoTest, ChangesAreUndoneInTurnAndANewChangeEndsRedo) {
  const Files start = Now();
  Change(ChangeScope::Entries, 1, 2, [&] { return libedit::RemoveRange(wil, 1, 2).ok; });
  const Files removed = Now();
  Change(ChangeScope::Offsets, 0, 1, [&] { return wil.SetEntryX(0, 12); });
  EXPECT_EQ(journal.UndoName(), "change");
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), removed);
  EXPECT_TRUE(journal.CanRedo());
  Change(ChangeScope::Entries, 6 - 2, 0, [&] { return wil.AppendEmpty(); });
  EXPECT_FALSE(journal.CanRedo());
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(Now(), start);
}

// Another program's change since, in place within the clock's tick or by growing the file:
// the step is refused, nothing is written, and the step is kept.
TEST_P(UndoTest, UndoAfterAnotherProgramsChangeIsRefused) {
  const std::vector<std::function<void(TWIL&)>> others = {
      [](TWIL& other) { ASSERT_TRUE(other.SetEntryY(2, 55)); },
      [](TWIL& other) { ASSERT_TRUE(other.AppendEmpty()); },
  };
  for (const auto& otherChange : others) {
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
  Change(ChangeScope::Entries, 6, 0, [&] { return wil.AppendPicture(Picture(80, 80, 9), 0, 0); });
  EXPECT_FALSE(journal.CanUndo());
}

// Entries stored out of order (entry 0 first, as FileType 1 needs), two slots sharing one
// entry's bytes: the rewrite lays the entries out anew, so undo gives back every entry
// (picture and offsets), not the old bytes.
TEST_P(UndoTest, UndoOnALibraryStoredOutOfOrderGivesBackEveryEntry) {
  std::vector<RawEntry> entries;
  for (int k = 0; k < 4; ++k) entries.push_back(Old(k));
  WriteRawLibrary(dir / "mixed.wil",
                  {.fileType = GetParam(), .entries = entries, .slotEntries = {0, 3, 3, 1, 2}});
  wil.Close();
  wil.FileName = (dir / "mixed.wil").string();
  wil.Open();
  ASSERT_TRUE(wil.IsOpen());
  auto shown = [&] {
    std::vector<std::tuple<int, int, int, int, std::vector<uint8_t>>> all;
    for (int i = 0; i < wil.ListedCount(); ++i) {
      const TDIB& d = wil.DecodeEntry(i);
      all.emplace_back(d.Width(), d.Height(), wil.px, wil.py,
                       std::vector<uint8_t>(d.PixelBuffer(), d.PixelBuffer() + d.ImageSize()));
    }
    return all;
  };
  const auto before = shown();
  Change(ChangeScope::Entries, 1, 2, [&] { return libedit::RemoveRange(wil, 1, 2).ok; });
  const auto after = shown();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
  EXPECT_EQ(shown(), after);
}

INSTANTIATE_TEST_SUITE_P(FileTypes, UndoTest, ::testing::Values(0, 1));
