// Libraries as other tools leave them: entries stored out of index order, and several slots
// listing one entry's bytes. Every change must give exactly the entries it gives on the
// ordered twin (the same pictures and offsets, one copy per slot), for 8- and 16-bit
// entries of both raw layouts.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "EntryPicture.h"
#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

struct Layout {
  const char* name;
  std::vector<int> stored;  // which picture each stored entry holds
  std::vector<int> slots;   // slot i lists stored entry slots[i]
};

// Pictures 0..2 in slots 0..4 (slots 3 and 4 repeat pictures 0 and 1 where bytes are
// shared); FileType 1 layouts keep slot 0's entry first, as its readers need.
const std::vector<Layout> kLayouts = {
    {"ordered", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    {"reversed", {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
    {"rotated", {2, 3, 4, 0, 1}, {3, 4, 0, 1, 2}},
    {"first two swapped", {1, 0, 2, 3, 4}, {1, 0, 2, 3, 4}},
    {"shared", {0, 1, 2}, {0, 1, 2, 0, 1}},
    {"shared and reversed", {2, 1, 0}, {2, 1, 0, 2, 1}},
    {"first shared by last", {0, 1, 2, 3}, {0, 1, 2, 3, 0}},
};

// Picture p: a distinct size, offsets and bytes, in the library's bytes per pixel.
RawEntry Picture(int p, int bytesPerPixel) {
  RawEntry e{int16_t(4 * (1 + p % 3)), int16_t(1 + p % 2), int16_t(p + 1), int16_t(-p), {}};
  for (int k = 0; k < e.width * e.height * bytesPerPixel; ++k)
    e.pixels.push_back(uint8_t(16 * p + k));
  return e;
}

using Change = std::function<void(TWIL&)>;

// A range rewrite whose new entry k is 9 + 7k by 3 pixels (a size no picture of the library
// has), with offsets (100 + k, -100 - k).
Change NewEntries(TRangeKind kind, int start, int end, int count = 0) {
  return [=](TWIL& wil) {
    TRangeRewrite change;
    change.kind = kind;
    change.start = start;
    change.end = end;
    change.count = count;
    change.entry = [&wil](int k) {
      return TNewEntry{PrepareEntryPicture(ShadedPicture(9 + 7 * k, 3, uint8_t(40 * k)),
                                           wil.PixelFormat(), wil.PaletteTable()),
                       int16_t(100 + k), int16_t(-100 - k)};
    };
    wil.RewriteRange(change);
  };
}

const std::vector<std::pair<const char*, Change>> kChanges = {
    {"insert 2 before 1", NewEntries(TRangeKind::Insert, 1, 0, 2)},
    {"insert before 0", NewEntries(TRangeKind::Insert, 0, 0, 1)},
    {"insert at the end", NewEntries(TRangeKind::Insert, 5, 0, 1)},
    {"insert before 3", NewEntries(TRangeKind::Insert, 3, 0, 1)},
    {"insert before 4", NewEntries(TRangeKind::Insert, 4, 0, 1)},
    {"number 1..2", NewEntries(TRangeKind::Replace, 1, 2)},
    {"pictures 2..3", NewEntries(TRangeKind::Repicture, 2, 3)},
    {"remove 1..1", [](TWIL& w) { ASSERT_TRUE(libedit::RemoveRange(w, 1, 1).ok); }},
    {"remove 2..2", [](TWIL& w) { ASSERT_TRUE(libedit::RemoveRange(w, 2, 2).ok); }},
    {"remove 0..1", [](TWIL& w) { ASSERT_TRUE(libedit::RemoveRange(w, 0, 1).ok); }},
    {"remove 3..4", [](TWIL& w) { ASSERT_TRUE(libedit::RemoveRange(w, 3, 4).ok); }},
    {"remove all", [](TWIL& w) { ASSERT_TRUE(libedit::RemoveRange(w, 0, 4).ok); }},
    {"blank 1..3", [](TWIL& w) { ASSERT_TRUE(libedit::BlankRange(w, 1, 3).ok); }},
    {"blank 0..0", [](TWIL& w) { ASSERT_TRUE(libedit::BlankRange(w, 0, 0).ok); }},
    {"cords 3..4",
     [](TWIL& w) {
       ASSERT_TRUE(libedit::ImportOffsetsOnly(w, "", 3, 4, libedit::OffsetPair{7, -7}).ok);
     }},
    {"X of 0", [](TWIL& w) { w.SetEntryX(0, 55); }},
    {"Y of 4", [](TWIL& w) { w.SetEntryY(4, -55); }},
    {"replace 1 larger", [](TWIL& w) { w.ReplacePicture(1, ShadedPicture(30, 4, 9)); }},
    {"replace 0, same size", [](TWIL& w) { w.ReplacePicture(0, ShadedPicture(4, 1, 9)); }},
    {"replace 3 smaller", [](TWIL& w) { w.ReplacePicture(3, ShadedPicture(2, 1, 9)); }},
    {"append", [](TWIL& w) { ASSERT_TRUE(w.AppendPicture(ShadedPicture(5, 5, 3), 1, 2)); }},
};

class LayoutTest : public TempDirTest {
 protected:
  // Writes the layout (or its ordered twin), runs the change, and gives every entry's
  // fingerprint, after checking that each decodes whole and the layout is still read alike.
  std::vector<uint64_t> After(const Layout& layout, bool twin, int fileType, int32_t colors,
                              const Change& change) {
    const int bpp = colors == 256 ? 1 : 2;
    RawLibrary lib{.fileType = fileType, .colorCount = colors};
    if (twin) {
      for (int s : layout.slots) lib.entries.push_back(Picture(layout.stored[size_t(s)], bpp));
    } else {
      for (int p : layout.stored) lib.entries.push_back(Picture(p, bpp));
      lib.slotEntries = layout.slots;
    }
    const fs::path file = dir / (twin ? "twin.wil" : "lib.wil");
    WriteRawLibrary(file, lib);
    const std::vector<uint64_t> before = Fingerprints(file);
    TWIL wil;
    wil.FileName = file.string();
    wil.Open();
    EXPECT_EQ(wil.FileType, fileType);
    change(wil);
    wil.Close();
    wil.Open();
    EXPECT_EQ(wil.FileType, fileType) << "the layout must still be read as it was";
    if (fileType == 1 && wil.ImageCount > 0) {
      EXPECT_EQ(wil.EntryOffsets()[0], 1084);
    }
    for (int32_t i = 0; i < wil.ImageCount; ++i) {
      wil.DecodeEntry(i);
      EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Ok) << "entry " << i;
    }
    const std::vector<uint64_t> after = Fingerprints(file);
    if (!twin) {
      // Each picture of the library is still stored once: the slots that hold one it held
      // before the change list the same bytes (its pictures are all different, so equal
      // entries shared bytes before).
      const std::set<uint64_t> kept(before.begin(), before.end());
      for (size_t i = 0; i < after.size(); ++i) {
        for (size_t k = i + 1; k < after.size(); ++k) {
          if (after[i] == after[k] && kept.count(after[i])) {
            EXPECT_EQ(wil.EntryOffsets()[i], wil.EntryOffsets()[k]) << "slots " << i << ", " << k;
          }
        }
      }
    }
    return after;
  }
};

TEST_F(LayoutTest, EveryChangeGivesTheEntriesOfTheOrderedTwin) {
  for (const int fileType : {0, 1}) {
    for (const int32_t colors : {256, 0x10000}) {
      for (const Layout& layout : kLayouts) {
        if (fileType == 1 && layout.slots[0] != 0) continue;  // would not read as FileType 1
        for (const auto& [name, change] : kChanges) {
          SCOPED_TRACE(std::string(name) + " on " + layout.name + ", FileType " +
                       std::to_string(fileType) + ", " + std::to_string(colors) + " colours");
          const auto expected = After(layout, true, fileType, colors, change);
          EXPECT_EQ(After(layout, false, fileType, colors, change), expected);
        }
      }
    }
  }
}

// Where the entries lie in order, the head and the tail are copied as they lie: the bytes
// between entries stay (no entry-by-entry rewrite drops them).
TEST_F(LayoutTest, OrderedLibrariesKeepTheirBytesAroundTheRange) {
  const fs::path file = dir / "lib.wil";
  WriteRawLibrary(file, {.entries = {Picture(0, 1), Picture(1, 1), Picture(2, 1)}});
  auto bytes = ReadFile(file);
  bytes.insert(bytes.end(), {0xAB, 0xCD});  // bytes after the last entry, as some tools leave
  WriteFile(file, bytes);
  TWIL wil;
  wil.FileName = file.string();
  wil.Open();
  ASSERT_TRUE(libedit::RemoveRange(wil, 1, 1).ok);
  const auto after = ReadFile(file);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(after.end() - 2, after.end()), (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(after.size(), bytes.size() - (8 + Picture(1, 1).pixels.size()));
}

// A slot whose entry lies partly outside the file cannot be carried entry by entry: the
// change is refused and nothing is written.
TEST_F(LayoutTest, DamagedKeptEntriesRefuseTheEntryByEntryRewrite) {
  const fs::path file = dir / "lib.wil";
  // Slots 0 and 2 share the last stored entry, which loses its last pixel byte.
  WriteRawLibrary(file, {.entries = {Picture(0, 1), Picture(1, 1)}, .slotEntries = {1, 0, 1}});
  auto bytes = ReadFile(file);
  bytes.resize(bytes.size() - 1);
  WriteFile(file, bytes);
  const auto index = ReadFile(dir / "lib.WIX");
  TWIL wil;
  wil.FileName = file.string();
  wil.Open();
  const libedit::ImportResult r = libedit::RemoveRange(wil, 2, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.Text().find("Entry 0 is damaged"), std::string::npos) << r.error;
  EXPECT_EQ(ReadFile(file), bytes);
  EXPECT_EQ(ReadFile(dir / "lib.WIX"), index);
}

}  // namespace
