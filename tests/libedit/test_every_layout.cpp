// Every change on FileType 2 and .wis libraries gives the entries the same change gives on a
// FileType 0 library of the same pictures: 16-bit entries compared as 5-6-5 values, .wis
// entries against a 256-colour library of Hair.wil's palette.
#include <gtest/gtest.h>

#include "ByteIO.h"
#include "ConvertLibrary.h"
#include "DecodedEntries.h"
#include "EntryPicture.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "NewLibrary.h"
#include "TempDir.h"
#include "UndoJournal.h"

using namespace imagelib;
using namespace fixtures;

namespace {

// A picture of colours that differ pixel by pixel, with black columns.
TDIB Picture(int w, int h, int seed) {
  TDIB d;
  d.Resize(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = d.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const bool black = (x + seed) % 4 == 0;
      row[3 * x] = black ? 0 : uint8_t(seed * 40 + x * 9);
      row[3 * x + 1] = black ? 0 : uint8_t(200 - y * 13);
      row[3 * x + 2] = black ? 0 : uint8_t(seed * 7 + y * x);
    }
  }
  return d;
}

class EveryLayoutTest : public TempDirTest {
 protected:
  // A pair: the FileType 0 library of reference and the library of the layout under test,
  // both holding the same entries.
  struct Pair {
    fs::path reference, tested;
  };
  Pair Make(int fileType, const char* name) {
    const bool wis = fileType == 3;
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    RawLibrary l{.colorCount = wis ? 256 : 0x10000};
    for (int k = 0; k < 5; ++k) {
      RawEntry e{int16_t(4 + 2 * k), int16_t(2 + k % 3), int16_t(k), int16_t(-k), {}};
      for (int i = 0; i < e.width * e.height; ++i) {
        const uint16_t v =
            i % 3 == 0 ? 0 : uint16_t(wis ? 1 + (k * 11 + i) % 250 : 0x0841 * (k + 1) + i);
        e.pixels.push_back(uint8_t(v));
        if (!wis) e.pixels.push_back(uint8_t(v >> 8));
      }
      l.entries.push_back(e);
    }
    const Pair p{folder / "ref.wil", folder / (wis ? "t.wis" : "t.wil")};
    WriteRawLibrary(p.reference, l);
    if (wis) WriteHair(folder / "Hair.wil", TestPalette());
    TWIL src;
    src.FileName = p.reference.string();
    src.Open();
    EXPECT_TRUE(libedit::ConvertLibrary(src, p.tested, {.fileType = fileType}).ok);
    return p;
  }
  static void Apply(const fs::path& lib, const std::function<void(TWIL&)>& change) {
    TWIL wil;
    wil.FileName = lib.string();
    wil.Open();
    ASSERT_TRUE(wil.WriteRefusal().empty()) << wil.WriteRefusal().Text();
    change(wil);
  }
  static TRangeRewrite Range(TRangeKind kind, int start, int endOrCount, TWIL& wil) {
    TRangeRewrite r;
    r.kind = kind;
    r.start = start;
    (kind == TRangeKind::Insert ? r.count : r.end) = endOrCount;
    r.entry = [&wil](int k) {
      return TNewEntry{
          PrepareEntryPicture(Picture(3 + k, 2 + k, k + 1), wil.PixelFormat(), wil.PaletteTable()),
          int16_t(10 + k), int16_t(-10 - k)};
    };
    return r;
  }
};

TEST_F(EveryLayoutTest, EachChangeGivesTheEntriesItGivesOnFileTypeZero) {
  struct Change {
    const char* name;
    std::function<void(TWIL&)> apply;
  };
  const Change changes[] = {
      {"append", [](TWIL& w) { ASSERT_TRUE(w.AppendPicture(Picture(7, 3, 2), 4, 5)); }},
      {"append several and an empty one",
       [](TWIL& w) {
         ASSERT_TRUE(w.AppendPictures({Picture(5, 5, 1), TDIB(), Picture(2, 9, 3)}, -1, 2));
       }},
      {"append empty", [](TWIL& w) { ASSERT_TRUE(w.AppendEmpty()); }},
      {"replace, same size", [](TWIL& w) { ASSERT_TRUE(w.ReplacePicture(1, Picture(6, 3, 4))); }},
      {"replace, other size", [](TWIL& w) { ASSERT_TRUE(w.ReplacePicture(2, Picture(9, 7, 5))); }},
      {"offsets",
       [](TWIL& w) {
         w.SetEntryX(3, -70);
         w.SetEntryY(3, 1234);
       }},
      {"insert", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Insert, 1, 2, w)); }},
      {"insert at the end", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Insert, 5, 1, w)); }},
      {"replace a range", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Replace, 1, 3, w)); }},
      {"remove", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Remove, 0, 1, w)); }},
      {"remove all", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Remove, 0, 4, w)); }},
      {"pictures of a range",
       [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Repicture, 2, 4, w)); }},
      {"offsets of a range", [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Reoffset, 0, 2, w)); }},
  };
  int n = 0;
  for (int type : {2, 3}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(type == 2 ? "FileType 2: " : ".wis: ") + c.name);
      const Pair p = Make(type, ("c" + std::to_string(n++)).c_str());
      ASSERT_EQ(Decode(p.tested), Decode(p.reference));
      Apply(p.reference, c.apply);
      Apply(p.tested, c.apply);
      const std::vector<Decoded> want = Decode(p.reference);
      EXPECT_EQ(Decode(p.tested), want);
      TWIL wil;
      wil.FileName = p.tested.string();
      wil.Open();
      EXPECT_EQ(wil.FileType, type);
      EXPECT_EQ(wil.ListedCount(), int32_t(want.size()));
    }
  }
}

TEST_F(EveryLayoutTest, ForeignRunLengthLibrariesKeepWhatTheChangeDoesNotTouch) {
  // Stored 0..3, listed out of order with entry 0 twice, a blank slot and two skipped slots.
  std::vector<RleEntry> es;
  for (int k = 0; k < 4; ++k) {
    std::vector<std::vector<uint16_t>> rows(
        2, std::vector<uint16_t>(size_t(2 + k), uint16_t(0x0101 * (k + 1))));
    es.push_back({int16_t(2 + k), 2, int16_t(k), int16_t(k), RleStream(rows, true)});
  }
  const fs::path lib = dir / "f.wil";
  const std::vector<int32_t> at = WriteRleLibrary(lib, es, 2);
  Bytes index;
  index.zeros(20).i32(8).i32(-1).i32(-1);
  for (int32_t o : {at[2], at[0], 0, at[0], at[3], at[1]}) index.i32(o);
  WriteFile(dir / "f.WIX", index.data);
  std::vector<Decoded> before = Decode(lib);
  ASSERT_EQ(before.size(), 6u);

  Apply(lib, [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Remove, 1, 1, w)); });
  before.erase(before.begin() + 1);
  EXPECT_EQ(Decode(lib), before);
  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  EXPECT_EQ(wil.OffSet, 2);
  EXPECT_EQ(wil.EntryOffsets()[1], 0);  // the blank stays a blank
  wil.Close();

  // Offsets of a slot that shares its bytes, and of the blank: the others keep theirs.
  Apply(lib, [](TWIL& w) {
    w.SetEntryX(2, 99);
    w.SetEntryY(1, -5);
  });
  before[2].x = 99;
  before[1].y = -5;
  EXPECT_EQ(Decode(lib), before);
}

TEST_F(EveryLayoutTest, ChangesAreUndoneAndRedoneEntryByEntry) {
  using libedit::ChangeScope;
  using Outcome = libedit::UndoJournal::Outcome;
  struct Change {
    const char* name;
    ChangeScope scope;
    int start, count;
    std::function<void(TWIL&)> apply;
  };
  const Change changes[] = {
      {"remove", ChangeScope::Entries, 1, 2,
       [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Remove, 1, 2, w)); }},
      {"insert", ChangeScope::Entries, 2, 0,
       [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Insert, 2, 3, w)); }},
      {"pictures", ChangeScope::Pictures, 0, 2,
       [](TWIL& w) { w.RewriteRange(Range(TRangeKind::Repicture, 0, 1, w)); }},
      {"offsets", ChangeScope::Offsets, 4, 1, [](TWIL& w) { w.SetEntryX(4, 77); }},
  };
  int n = 0;
  for (int type : {2, 3}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(type == 2 ? "FileType 2: " : ".wis: ") + c.name);
      const Pair p = Make(type, ("u" + std::to_string(n++)).c_str());
      const std::vector<Decoded> before = Decode(p.tested);
      TWIL wil;
      wil.FileName = p.tested.string();
      wil.Open();
      libedit::UndoJournal journal;
      journal.Before(wil, c.scope, c.start, c.count);
      c.apply(wil);
      journal.After(wil, c.name);
      ASSERT_TRUE(journal.CanUndo());
      const std::vector<Decoded> after = Decode(p.tested);
      ASSERT_NE(after, before);
      EXPECT_EQ(journal.Undo(wil).outcome, Outcome::Done);
      EXPECT_EQ(Decode(p.tested), before);
      EXPECT_EQ(journal.Redo(wil).outcome, Outcome::Done);
      EXPECT_EQ(Decode(p.tested), after);
      EXPECT_EQ(wil.FileType, type);
    }
  }
}

TEST_F(EveryLayoutTest, ANewLibraryOfEachLayoutHoldsTheEntriesOfFileTypeZero) {
  // 8-bit bitmaps on the test palette, widths not a multiple of 4, colours varied and black;
  // the .wis file takes the same palette from the Hair.wil beside it, not the system one.
  const fs::path in = dir / "in";
  fs::create_directories(in);
  const std::array<uint8_t, 1024> palette = TestPalette();
  BmpSpec shape{.depth = 8};
  for (int i = 0; i < 256; ++i)
    shape.colors.push_back({palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]});
  struct Size {
    int w, h;
  };
  const std::vector<Size> sizes{{5, 3}, {8, 2}, {3, 4}};
  for (size_t k = 0; k < sizes.size(); ++k) {
    shape.width = sizes[k].w;
    shape.height = sizes[k].h;
    const int row = (shape.width + 3) / 4 * 4;
    shape.pixels.assign(size_t(row * shape.height), 0);
    for (int y = 0; y < shape.height; ++y)
      for (int x = 0; x < shape.width; ++x)
        shape.pixels[size_t(y * row + x)] =
            uint8_t((x + y) % 3 == 0 ? 0 : 1 + (int(k) * 37 + x * 11 + y * 5) % 255);
    WriteFile(in / ("00000" + std::to_string(k) + ".bmp"), Bmp(shape));
  }
  WriteHair(dir / "Hair.wil", palette);
  const libedit::NewLibraryOptions common{.sameOffsets = libedit::OffsetPair{5, -6}};
  const auto build = [&](const char* name, int fileType, std::optional<int32_t> colors,
                         bool bmpPalette) {
    libedit::NewLibraryOptions o = common;
    o.fileType = fileType;
    o.colors = colors;
    o.paletteFromFirstBitmap = bmpPalette;
    const libedit::NewLibraryResult r = libedit::BuildNewLibrary(in, dir / name, o);
    EXPECT_TRUE(r.ok) << name << ": " << r.error.Text();
    EXPECT_EQ(r.entries, 3) << name;
    return Decode(dir / name);
  };
  const std::vector<Decoded> ref8 = build("ref8.wil", 0, std::nullopt, true);
  const std::vector<Decoded> ref16 = build("ref16.wil", 0, 65536, false);
  ASSERT_EQ(ref8.size(), 3u);
  // The 16-bit entries are the pictures' colours as 5-6-5 values, rows filled out with black.
  for (size_t k = 0; k < sizes.size(); ++k) {
    const int w = (sizes[k].w + 3) / 4 * 4, h = sizes[k].h;
    std::vector<uint16_t> expected(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < sizes[k].w; ++x) {
        const int i =
            (x + (h - 1 - y)) % 3 == 0 ? 0 : 1 + (int(k) * 37 + x * 11 + (h - 1 - y) * 5) % 255;
        expected[size_t(y * w + x)] =
            uint16_t(PackRGB(kMasks565, {palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]}));
      }
    EXPECT_EQ((std::array{ref16[k].w, ref16[k].h, ref16[k].x, ref16[k].y}),
              (std::array{w, h, 5, -6}))
        << "entry " << k;
    EXPECT_EQ(ref16[k].p565, expected) << "entry " << k;
  }

  EXPECT_EQ(build("t.wis", 3, std::nullopt, false), ref8);
  EXPECT_EQ(build("one8.wil", 1, 256, true), ref8);
  EXPECT_EQ(build("two.wil", 2, std::nullopt, false), ref16);
  EXPECT_EQ(build("one16.wil", 1, 65536, false), ref16);
  TWIL two;
  two.FileName = (dir / "two.wil").string();
  two.Open();
  EXPECT_EQ(two.FileType, 2);
  EXPECT_TRUE(two.WriteRefusal().empty());
}

TEST_F(EveryLayoutTest, WhatCannotBeWrittenStaysRefused) {
  const Pair p = Make(3, "nohair");
  fs::remove(dir / "nohair" / "Hair.wil");
  TWIL wil;
  wil.FileName = p.tested.string();
  wil.Open();
  EXPECT_FALSE(wil.WriteRefusal().empty());
  EXPECT_FALSE(wil.AppendEmpty());
  EXPECT_THROW(wil.RewriteRange(Range(TRangeKind::Remove, 0, 0, wil)), EWILError);
}

}  // namespace
