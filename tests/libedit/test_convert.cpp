// Conversions between layouts and colour depths, compared entry by entry with the source as
// the readers decode both.
#include <gtest/gtest.h>

#include "ByteIO.h"
#include "ConvertLibrary.h"
#include "DecodedEntries.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "LibraryDirTest.h"
#include "SystemPalette.h"

using namespace imagelib;
using namespace fixtures;

namespace {

// Entry k: (3 + k) x (2 + k % 3) pixels (odd widths too), offsets (k, 2 - k), palette
// indices counting from 7k with a black pixel in each row.
RawEntry Entry(int k) {
  RawEntry e{int16_t(3 + k), int16_t(2 + k % 3), int16_t(k), int16_t(2 - k), {}};
  for (int i = 0; i < e.width * e.height; ++i)
    e.pixels.push_back(i % e.width == 1 ? 0 : uint8_t(7 * k + i + 1));
  return e;
}

class ConvertTest : public LibraryDirTest {
 protected:
  fs::path Source(int entries = 6, std::vector<int> slots = {}, size_t gap = 0) {
    RawLibrary l;
    for (int k = 0; k < entries; ++k) l.entries.push_back(Entry(k));
    l.slotEntries = std::move(slots);
    l.gapAfterEntry = gap;
    const fs::path p = dir / "src.wil";
    WriteRawLibrary(p, l);
    WriteHair(dir / "Hair.wil", TestPalette());
    return p;
  }
  libedit::ConvertResult Convert(const fs::path& from, const fs::path& to, int type,
                                 std::optional<int32_t> colors = {}) {
    TWIL src;
    src.FileName = from.string();
    src.Open();
    libedit::ConvertOptions o{.fileType = type, .colors = colors};
    libedit::ConvertResult r = libedit::ConvertLibrary(src, to, o);
    EXPECT_TRUE(r.ok) << r.error.Text();
    src.Close();
    return r;
  }
  static std::vector<Decoded> Only565(std::vector<Decoded> es) {
    for (Decoded& e : es) e.colors.clear();
    return es;
  }
};

TEST_F(ConvertTest, EveryLayoutHoldsTheSourceEntriesInOrder) {
  const fs::path src = Source();
  const std::vector<Decoded> want = Decode(src);
  struct Case {
    const char* name;
    int type;
    std::optional<int32_t> colors;
    bool exactColors;  // 256 colours on the source's palette
  };
  const Case cases[] = {{"t0.wil", 0, {}, true},         {"t1.wil", 1, {}, true},
                        {"t0x.wil", 0, 65536, false},   {"t1x.wil", 1, 65536, false},
                        {"t2.wil", 2, {}, false},       {"t3.wis", 3, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Convert(src, dir / c.name, c.type, c.colors);
    const std::vector<Decoded> got = Decode(dir / c.name);
    if (c.exactColors) {
      EXPECT_EQ(got, want);
    } else {
      EXPECT_EQ(Only565(got), Only565(want));
    }
    TWIL wil;
    wil.FileName = (dir / c.name).string();
    wil.Open();
    EXPECT_EQ(wil.FileType, c.type);
    if (c.type == 1) {
      EXPECT_EQ(wil.EntryOffsets()[0], 1084);
    }
  }
}

TEST_F(ConvertTest, ExactRoundTripsDecodeByteForByte) {
  const fs::path src = Source();
  // 0 -> 1 -> 0 at 256 colours: the very pixels and offsets.
  Convert(src, dir / "a.wil", 1);
  Convert(dir / "a.wil", dir / "b.wil", 0);
  EXPECT_EQ(Fingerprints(dir / "b.wil"), Fingerprints(src));
  // 8-bit -> 16-bit FileType 0 -> FileType 2 -> 16-bit FileType 0.
  Convert(src, dir / "c.wil", 0, 65536);
  Convert(dir / "c.wil", dir / "d.wil", 2);
  Convert(dir / "d.wil", dir / "e.wil", 0);
  EXPECT_EQ(Fingerprints(dir / "e.wil"), Fingerprints(dir / "c.wil"));
  EXPECT_EQ(Decode(dir / "e.wil"), Decode(dir / "c.wil"));
  EXPECT_EQ(Only565(Decode(dir / "c.wil")), Only565(Decode(src)));
}

TEST_F(ConvertTest, SixteenBitsToAPaletteTakeTheNearestColour) {
  const std::array<uint8_t, 1024> p = TestPalette();
  const ColorTable table = ColorTableFromBytes(p);
  // Pixels a little off palette colours 40 and 200 (their 5-6-5 values, unpacked).
  std::vector<uint8_t> pixels;
  for (int i : {40, 200, 40, 0}) {
    const RGB c{table[i].red, table[i].green, table[i].blue};
    uint8_t b[2];
    filesafe::StoreU16(b, uint16_t(PackRGB(kMasks565, c)));
    pixels.insert(pixels.end(), b, b + 2);
  }
  RawLibrary l{.colorCount = 0x10000, .entries = {{4, 1, 3, 4, pixels}}};
  WriteRawLibrary(dir / "x.wil", l);
  TWIL src;
  src.FileName = (dir / "x.wil").string();
  src.Open();
  libedit::ConvertOptions o{.fileType = 0, .colors = 256, .palette = table};
  ASSERT_TRUE(libedit::ConvertLibrary(src, dir / "y.wil", o).ok);
  TWIL wil;
  wil.FileName = (dir / "y.wil").string();
  wil.Open();
  const TDIB& d = wil.DecodeEntry(0);
  NearestColor nearest(table, 256);
  for (int c = 0; c < 4; ++c) {
    const RGB want = UnpackRGB(kMasks565, filesafe::LoadU16(pixels.data() + 2 * c));
    EXPECT_EQ(d.ScanLine(0)[c], nearest.Find(want)) << c;
  }
  EXPECT_EQ(d.ScanLine(0)[3], 0);
  EXPECT_EQ(wil.px, 3);
}

TEST_F(ConvertTest, ForeignLayoutsKeepSlotOrderAndSharingAndBlanksStayBlank) {
  // Out of stored order, entry 1 listed three times, gaps between entries.
  const fs::path src = Source(4, {3, 1, 0, 1, 2, 1}, 5);
  const std::vector<Decoded> want = Decode(src);
  Convert(src, dir / "r.wil", 2);
  EXPECT_EQ(Only565(Decode(dir / "r.wil")), Only565(want));
  TWIL wil;
  wil.FileName = (dir / "r.wil").string();
  wil.Open();
  const auto& o = wil.EntryOffsets();
  EXPECT_EQ(o[1], o[3]);
  EXPECT_EQ(o[1], o[5]);
  EXPECT_LT(o[0], o[1]) << "entries are stored in slot order";
  EXPECT_LT(o[1], o[2]);
  wil.Close();

  // A FileType 2 blank (slot 0) is the editor's empty entry in FileType 0 and a blank slot
  // again on the way back.
  std::vector<RleEntry> rle{{3, 2, 1, 1, RleStream({{1, 2, 3}, {4, 5, 6}}, true)}, {.empty = true}};
  WriteRleLibrary(dir / "b.wil", rle);
  Convert(dir / "b.wil", dir / "b0.wil", 0);
  const std::vector<Decoded> b0 = Decode(dir / "b0.wil");
  ASSERT_EQ(b0.size(), 2u);
  EXPECT_EQ(b0[1].w, 1);
  EXPECT_EQ(b0[1].x, 1);
  Convert(dir / "b0.wil", dir / "b2.wil", 2);
  EXPECT_EQ(Decode(dir / "b2.wil"), Decode(dir / "b.wil"));
  wil.FileName = (dir / "b2.wil").string();
  wil.Open();
  EXPECT_EQ(wil.EntryOffsets()[1], 0);
}

TEST_F(ConvertTest, RefusalsWriteNothing) {
  const fs::path src = Source(2);
  const std::vector<uint8_t> bytes = ReadFile(src);
  TWIL wil;
  wil.FileName = src.string();
  wil.Open();
  fs::create_hard_link(src, dir / "same.wil");
  struct Case {
    const char* name;
    fs::path dest;
    int type;
    std::optional<int32_t> colors;
  };
  const Case cases[] = {{"the source", src, 1, {}},
                        {"the source through a link", dir / "same.wil", 1, {}},
                        {"a library whose index is the source's", dir / "src.dat", 0, {}},
                        {"a .wis name for FileType 0", dir / "n.wis", 0, {}},
                        {"another name for a .wis", dir / "n.wil", 3, {}},
                        {"FileType 2 at 256 colours", dir / "n.wil", 2, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = libedit::ConvertLibrary(wil, c.dest, {.fileType = c.type, .colors = c.colors});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_FALSE(fs::exists(dir / "n.wil"));
  EXPECT_FALSE(fs::exists(dir / "src.dat"));
  EXPECT_FALSE(fs::exists(dir / "n.WIX"));
  EXPECT_EQ(ReadFile(src), bytes);

  // An existing target is replaced only when asked.
  ASSERT_TRUE(libedit::ConvertLibrary(wil, dir / "t.wil", {.fileType = 1}).ok);
  const auto again = libedit::ConvertLibrary(wil, dir / "t.wil", {.fileType = 0});
  EXPECT_TRUE(again.destExists);
  EXPECT_TRUE(libedit::ConvertLibrary(wil, dir / "t.wil", {.fileType = 0, .replace = true}).ok);
  TWIL t;
  t.FileName = (dir / "t.wil").string();
  t.Open();
  EXPECT_EQ(t.FileType, 0);
}

}  // namespace
