#include <gtest/gtest.h>

#include <cstring>

#include "ByteIO.h"
#include "LibraryBuilder.h"
#include "LibraryDirTest.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

class WilTest : public LibraryDirTest {
 protected:
  // Opens a library, collecting warnings.
  TWIL& Open(const fs::path& path) {
    wil.Close();
    wil.OnWarning = [this](const filesafe::Message& w) { warnings.push_back(w.Text()); };
    wil.FileName = path.string();
    wil.Open();
    return wil;
  }
  std::vector<std::string> warnings;
};

RawEntry Raw8(int16_t w, int16_t h, int16_t x, int16_t y, uint8_t first = 1) {
  RawEntry e{w, h, x, y, {}};
  for (int i = 0; i < w * h; ++i) e.pixels.push_back(uint8_t(first + i));
  return e;
}

std::vector<uint8_t> Pixels(const TDIB& d) {
  return std::vector<uint8_t>(d.PixelBuffer(), d.PixelBuffer() + d.ImageSize());
}

}  // namespace

TEST(WilNames, FileBaseName) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"/a/b/Prguse.wil", "Prguse"}, Case{"a.wil.wil", "a"}, Case{"noext", "noext"},
                 Case{"/x.y/name", "name"}, Case{"dir/.wil", ""}}) {
    EXPECT_EQ(FileBaseName(c.in), c.out) << c.in;
  }
}

TEST_F(WilTest, RecognisesEachLayout) {
  WriteRawLibrary(dir / "t0.wil", {.fileType = 0, .entries = {Raw8(4, 2, 3, -4)}});
  WriteRawLibrary(dir / "t1.wil", {.fileType = 1, .entries = {Raw8(4, 2, 3, -4)}});
  WriteRleLibrary(dir / "t2.wil", {{.width = 2, .height = 1, .stream = RleStream({{1, 2}}, true)}},
                  0, 77);
  WriteWis(dir / "t3.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
  WriteRawLibrary(dir / "t16.wil", {.colorCount = 0x10000, .entries = {}});

  struct Case {
    const char* name;
    int fileType, offSet, count, colorCount;
  };
  for (Case c : {Case{"t0.wil", 0, 0, 1, 256}, Case{"t1.wil", 1, 4, 1, 256},
                 Case{"t2.wil", 2, 0, 1, 77}, Case{"t16.wil", 0, 0, 0, 0x10000}}) {
    Open(dir / c.name);
    ASSERT_TRUE(wil.IsOpen()) << c.name;
    EXPECT_EQ(wil.FileType, c.fileType) << c.name;
    EXPECT_EQ(wil.OffSet, c.offSet) << c.name;
    EXPECT_EQ(wil.ImageCount, c.count) << c.name;
    EXPECT_EQ(wil.FileColorCount, c.colorCount) << c.name;
  }
  // A .wis file leaves FileColorCount as the library before it set it.
  Open(dir / "t3.wis");
  EXPECT_EQ(wil.FileType, 3);
  EXPECT_EQ(wil.ImageCount, 1);
  EXPECT_EQ(wil.FileColorCount, 0x10000);
}

TEST_F(WilTest, RefusesWhatIsNotALibrary) {
  auto good = ReadFile(
      (WriteRawLibrary(dir / "good.wil", {.entries = {Raw8(4, 1, 0, 0)}}), dir / "good.wil"));
  auto wrongLength = good;
  wrongLength[0] = 36;  // right characters, wrong length byte
  WriteFile(dir / "len.wil", wrongLength);
  WriteFile(dir / "short.wil", {0x23, 'I', 'L'});
  WriteFile(dir / "empty.wil", {});
  // Capital .WIS is not a .wis file: its start is read as a .wil header.
  WriteWis(dir / "caps.WIS", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
  for (const char* name : {"len.wil", "short.wil", "empty.wil", "caps.WIS"}) {
    Open(dir / name);
    EXPECT_FALSE(wil.IsOpen()) << name;
  }
  EXPECT_TRUE(warnings.empty());

  Open(dir / "missing.wil");
  EXPECT_FALSE(wil.IsOpen());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], (dir / "missing.wil").string() + " 不存在.");

  wil.FileName.clear();
  EXPECT_THROW(
      {
        try {
          wil.Open();
        } catch (const EWILError& e) {
          EXPECT_STREQ(e.what(), "FileName not assigned..");
          throw;
        }
      },
      EWILError);
}

TEST_F(WilTest, DecodesRawEntriesInEachPixelFormat) {
  // 8-bit: palette indices, bottom row first; the palette becomes the colour table.
  WriteRawLibrary(dir / "p8.wil", {.entries = {Raw8(4, 2, -3, 7, 10)}});
  Open(dir / "p8.wil");
  const TDIB& p8 = wil.DecodeEntry(0);
  EXPECT_EQ(p8.BitDepth(), 8);
  EXPECT_EQ(Pixels(p8), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(p8.ImageColorTable()[10], (RGBQuad{5, 245, 10, 0}));
  EXPECT_EQ(wil.Width, 4);
  EXPECT_EQ(wil.Height, 2);
  EXPECT_EQ(wil.px, -3);
  EXPECT_EQ(wil.py, 7);

  // 16-bit 5-6-5.
  RawEntry e16{2, 1, 0, 0, {0x00, 0xF8, 0xE0, 0x07}};
  WriteRawLibrary(dir / "p16.wil", {.fileType = 1, .colorCount = 0x10000, .entries = {e16}});
  Open(dir / "p16.wil");
  const TDIB& p16 = wil.DecodeEntry(0);
  EXPECT_EQ(p16.BitDepth(), 16);
  EXPECT_EQ(p16.PixelColor(0, 0), (RGB{255, 0, 0}));
  EXPECT_EQ(p16.PixelColor(1, 0), (RGB{0, 255, 0}));

  // 32-bit: blue, green, red, unused.
  RawEntry e32{1, 1, 0, 0, {1, 2, 3, 0}};
  WriteRawLibrary(dir / "p32.wil", {.colorCount = 0x1000001, .entries = {e32}});
  Open(dir / "p32.wil");
  EXPECT_EQ(wil.DecodeEntry(0).PixelColor(0, 0), (RGB{3, 2, 1}));

  // 24-bit: four bytes a pixel in the file, three in the picture.
  RawEntry e24{2, 1, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0}};
  WriteRawLibrary(dir / "p24.wil", {.colorCount = 0x1000000, .entries = {e24}});
  Open(dir / "p24.wil");
  const TDIB& p24 = wil.DecodeEntry(0);
  EXPECT_EQ(p24.BitDepth(), 24);
  EXPECT_EQ(p24.PixelColor(1, 0), (RGB{6, 5, 4}));

  // Rows that are not 4-byte aligned in the file are laid out row by row.
  WriteRawLibrary(dir / "odd.wil", {.entries = {Raw8(3, 2, 0, 0, 1)}});
  Open(dir / "odd.wil");
  const TDIB& odd = wil.DecodeEntry(0);
  EXPECT_EQ(odd.ScanLine(1)[0], 1);  // bottom row
  EXPECT_EQ(odd.ScanLine(0)[0], 4);
}

TEST_F(WilTest, EditorsEmptyEntryReadsBackAsOnePixel) {
  for (int type : {0, 1}) {
    const fs::path p = dir / ("empty" + std::to_string(type) + ".wil");
    WriteRawLibrary(p, {.fileType = type, .entries = {{1, 1, 1, 1, {0}}}});
    Open(p);
    wil.DecodeEntry(0);
    EXPECT_EQ(wil.FileType, type);
    EXPECT_EQ(wil.Width, 1);
    EXPECT_EQ(wil.Height, 1);
    EXPECT_EQ(wil.px, 1);
    EXPECT_EQ(wil.py, 1);
  }
}

TEST_F(WilTest, TypeOneIndexNotStartingAt1084IsReadAsTypeZero) {
  // A FileType 0 data layout with a FileType 1 title: entries at 1080, palette at 56.
  auto p = dir / "mixed.wil";
  WriteRawLibrary(p, {.fileType = 0, .entries = {Raw8(4, 1, 5, 6)}});
  auto bytes = ReadFile(p);
  const std::string t1 = "WEMADE Entertainment inc.";
  bytes[0] = uint8_t(t1.size());
  std::memcpy(bytes.data() + 1, t1.data(), t1.size());
  WriteFile(p, bytes);
  Open(p);
  EXPECT_EQ(wil.FileType, 0);
  EXPECT_EQ(wil.OffSet, 0);
  EXPECT_EQ(wil.Palette()[4 * 200 + 2], 200);  // red of entry 200, read from offset 56
  wil.DecodeEntry(0);
  EXPECT_EQ(wil.px, 5);
  EXPECT_EQ(wil.Width, 4);

  // An empty FileType 1 library has no offset to judge by and stays FileType 1.
  WriteRawLibrary(dir / "empty1.wil", {.fileType = 1, .entries = {}});
  Open(dir / "empty1.wil");
  EXPECT_EQ(wil.FileType, 1);
  EXPECT_EQ(wil.OffSet, 4);
}

TEST_F(WilTest, IndexAndHairFoundRegardlessOfCase) {
  WriteRawLibrary(dir / "Mon.wil", {.entries = {Raw8(4, 1, 9, 9)}, .indexName = "mon.wix"});
  Open(dir / "Mon.wil");
  EXPECT_EQ(wil.EntryOffsets().size(), 1u);
  // Where names differ in case only, the file system may answer to either.
  EXPECT_EQ(imagelib::AsciiLower(fs::path(wil.IndexFileName()).filename().string()), "mon.wix");

  auto palette = TestPalette();
  palette[4 * 7 + 2] = 99;
  WriteHair(dir / "HAIR.WIL", palette);
  WriteWis(dir / "x.wis", {{.width = 4, .height = 1, .data = {7, 7, 7, 7}}});
  Open(dir / "x.wis");
  EXPECT_EQ(wil.DecodeEntry(0).PixelColor(0, 0).r, 99);
}

TEST_F(WilTest, MissingHairKeepsThePreviousPalette) {
  WriteRawLibrary(dir / "a.wil", {.entries = {Raw8(4, 1, 0, 0)}});
  fs::create_directory(dir / "sub");
  WriteWis(dir / "sub/x.wis", {{.width = 4, .height = 1, .data = {3, 3, 3, 3}}});
  Open(dir / "a.wil");
  Open(dir / "sub/x.wis");
  EXPECT_EQ(wil.DecodeEntry(0).PixelColor(0, 0), (RGB{3, 252, 1}));
  TWIL fresh;
  fresh.FileName = (dir / "sub/x.wis").string();
  fresh.Open();
  EXPECT_EQ(fresh.DecodeEntry(0).PixelColor(0, 0), (RGB{0, 0, 0}));  // all black at first
}

TEST_F(WilTest, SizeLimitKeepsThePreviousPictureButTakesOffsets) {
  WriteRawLibrary(dir / "big.wil",
                  {.entries = {Raw8(4, 1, 1, 2), {2001, 10, 30, 40, {}}, {8, 2001, 5, 6, {}}}});
  Open(dir / "big.wil");
  wil.DecodeEntry(0);
  for (int i : {1, 2}) {
    const TDIB& d = wil.DecodeEntry(i);
    EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::OverLimit);
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(wil.Width, 4);
    EXPECT_EQ(wil.Height, 1);
  }
  EXPECT_EQ(wil.px, 5);
  EXPECT_EQ(wil.py, 6);
}

TEST_F(WilTest, OutOfRangeGivesOnePixelAndKeepsTheProperties) {
  WriteRawLibrary(dir / "a.wil", {.entries = {Raw8(4, 3, 11, 12)}});
  Open(dir / "a.wil");
  wil.DecodeEntry(0);
  for (int index : {1, -1}) {
    const TDIB& d = wil.DecodeEntry(index);
    EXPECT_EQ(d.Width(), 1);
    EXPECT_EQ(d.Height(), 1);
    EXPECT_EQ(wil.Width, 4);
    EXPECT_EQ(wil.Height, 3);
    EXPECT_EQ(wil.px, 11);
  }
}

TEST_F(WilTest, OtherLoadModesGiveNothing) {
  WriteRawLibrary(dir / "a.wil", {.entries = {Raw8(4, 1, 0, 0)}});
  Open(dir / "a.wil");
  EXPECT_NE(wil.GetBitmap(0), nullptr);
  for (TLibType t : {ltLoadMemory, ltLoadMunual, ltUseCache}) {
    wil.LibType = t;
    EXPECT_EQ(wil.GetBitmap(0), nullptr);
  }
}

TEST_F(WilTest, RunLengthRowsLibrary) {
  // Two skipped slots, an empty slot, and entries whose first record is not shown.
  std::vector<RleEntry> entries = {
      {.width = 3, .height = 2, .x = -5, .y = 8, .stream = RleStream({{1, 2, 3}, {4, 5, 6}}, true)},
      {.empty = true},
      // A row reaching past the width keeps what is left of it; a skip moves on.
      {.width = 2, .height = 1, .stream = {0, 8, 0xC0, 1, 0xC1, 3, 0xAA, 0xBB, 0xCC}},
      // An unknown code ends its record; the next record is read after it.
      {.width = 2, .height = 2, .stream = {0, 5, 0x99, 2, 0x11, 0x22, 0xC1, 4, 0xC1, 2, 7, 8}},
      // A record longer than the stream that remains.
      {.width = 2, .height = 1, .stream = {0, 50, 0xC1, 2, 9}},
  };
  WriteRleLibrary(dir / "ei.wil", entries, 2);
  Open(dir / "ei.wil");
  EXPECT_EQ(wil.OffSet, 2);
  EXPECT_EQ(wil.ImageCount, 5);

  const TDIB& a = wil.DecodeEntry(0);
  EXPECT_EQ(a.BitDepth(), 16);
  EXPECT_EQ(a.ImageMasks(), kMasks565);
  EXPECT_EQ(filesafe::LoadU16(a.ScanLine(0)), 1);
  EXPECT_EQ(filesafe::LoadU16(a.ScanLine(1) + 4), 6);
  EXPECT_EQ(wil.px, -5);

  wil.DecodeEntry(1);
  EXPECT_EQ(wil.Width, 0);
  EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Empty);

  const TDIB& c = wil.DecodeEntry(2);
  EXPECT_EQ(filesafe::LoadU16(c.ScanLine(0)), 0);
  EXPECT_EQ(filesafe::LoadU16(c.ScanLine(0) + 2), 0xAA);

  const TDIB& d = wil.DecodeEntry(3);
  EXPECT_EQ(filesafe::LoadU16(d.ScanLine(0)), 0);  // the unknown code left row 0 blank
  EXPECT_EQ(filesafe::LoadU16(d.ScanLine(1)), 7);

  const TDIB& e = wil.DecodeEntry(4);
  EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Ok);
  EXPECT_EQ(filesafe::LoadU16(e.ScanLine(0)), 9);
}

TEST_F(WilTest, WisEntries) {
  auto palette = TestPalette();
  WriteHair(dir / "Hair.wil", palette);
  std::vector<WisEntry> entries = {
      {.width = 4, .height = 2, .x = 3, .y = -2, .data = {1, 2, 3, 4, 5, 6, 7, 8}},
      // Width 3, run-length: one filler byte 0 after every third pixel.
      {.runLength = true, .width = 3, .height = 2, .data = {4, 9, 0, 2, 20, 21}},
      {.width = 4, .height = 1, .data = {1}},
      {.runLength = true, .width = 4, .height = 1, .data = {200, 5}},  // surplus dropped
  };
  WriteWis(dir / "m.wis", entries);
  Open(dir / "m.wis");
  ASSERT_EQ(wil.ImageCount, 4);  // five table records, the last not an entry

  const TDIB& a = wil.DecodeEntry(0);
  EXPECT_EQ(Pixels(a), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));  // bottom row first
  EXPECT_EQ(wil.px, 3);
  EXPECT_EQ(wil.py, -2);

  const TDIB& b = wil.DecodeEntry(1);
  EXPECT_EQ(Pixels(b), (std::vector<uint8_t>{9, 20, 21, 0, 9, 9, 9, 0}));

  wil.DecodeEntry(2);
  EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Ok);
  wil.DecodeEntry(3);
  EXPECT_EQ(wil.Width, 4);
}

TEST_F(WilTest, ShortOrMissingIndexGivesEmptyPictures) {
  WriteRawLibrary(dir / "s.wil",
                  {.entries = {Raw8(4, 1, 2, 2), Raw8(4, 1, 3, 3)}, .indexCount = 1});
  Open(dir / "s.wil");
  EXPECT_EQ(wil.ImageCount, 2);
  wil.DecodeEntry(1);
  EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Damaged);
  EXPECT_EQ(wil.Width, 0);

  WriteRawLibrary(dir / "n.wil", {.entries = {Raw8(4, 1, 2, 2)}, .writeIndex = false});
  Open(dir / "n.wil");
  EXPECT_TRUE(wil.IsOpen());
  EXPECT_TRUE(wil.EntryOffsets().empty());
  wil.DecodeEntry(0);
  EXPECT_EQ(wil.Width, 0);
}

// Damaged files decode to empty or unchanged pictures and never read outside their data.
TEST_F(WilTest, DamagedFiles) {
  const fs::path p = dir / "d.wil";
  struct Case {
    const char* name;
    std::function<void()> write;
    int32_t expectedCount;
  };
  std::vector<Case> cases = {
      {"index offset past the end",
       [&] {
         WriteRawLibrary(p, {.entries = {Raw8(4, 1, 0, 0)}});
         auto ix = ReadFile(dir / "d.WIX");
         filesafe::StoreU32(ix.data() + 48, 0x7FFFFFF0);
         WriteFile(dir / "d.WIX", ix);
       },
       1},
      {"negative offset",
       [&] {
         WriteRawLibrary(p, {.entries = {Raw8(4, 1, 0, 0)}});
         auto ix = ReadFile(dir / "d.WIX");
         filesafe::StoreU32(ix.data() + 48, uint32_t(-100));
         WriteFile(dir / "d.WIX", ix);
       },
       1},
      {"huge counts",
       [&] {
         WriteRawLibrary(
             p,
             {.entries = {Raw8(4, 1, 0, 0)}, .imageCount = 0x7FFFFFFF, .indexCount = 0x7FFFFFFF});
       },
       0x7FFFFFFF},
      {"negative counts",
       [&] {
         WriteRawLibrary(p, {.entries = {Raw8(4, 1, 0, 0)}, .imageCount = -5, .indexCount = -5});
       },
       -5},
      {"pixels cut",
       [&] {
         WriteRawLibrary(p, {.entries = {Raw8(40, 40, 0, 0)}});
         auto d = ReadFile(p);
         d.resize(d.size() - 100);
         WriteFile(p, d);
       },
       1},
      {"truncated header",
       [&] {
         WriteRawLibrary(p, {.entries = {Raw8(4, 1, 0, 0)}});
         auto d = ReadFile(p);
         d.resize(1082);
         WriteFile(p, d);
       },
       1},
      {"huge and negative sizes",
       [&] {
         WriteRawLibrary(p, {.entries = {{32767, 32767, 0, 0, {}}, {-4, -4, 0, 0, {}}}});
       },
       2},
      {"rle stream longer than the file",
       [&] {
         WriteRleLibrary(p, {{.width = 1000, .height = 1000, .stream = {}}});
         auto d = ReadFile(p);
         filesafe::StoreU32(d.data() + 56 + 13, 0x7FFFFFFF);
         WriteFile(p, d);
       },
       1},
      {"rle stream cut in a record",
       [&] {
         WriteRleLibrary(p, {{.width = 4, .height = 4, .stream = {0, 9, 0xC1, 100, 1}}});
       },
       1},
      {"rle slot count huge",
       [&] {
         WriteRleLibrary(p, {{.width = 1, .height = 1, .stream = RleStream({{1}}, true)}});
         auto ix = ReadFile(dir / "d.WIX");
         filesafe::StoreU32(ix.data() + 20, 0x7FFFFFFF);
         WriteFile(dir / "d.WIX", ix);
       },
       1},
  };
  for (const Case& c : cases) {
    fs::remove(dir / "d.WIX");
    c.write();
    Open(p);
    ASSERT_TRUE(wil.IsOpen()) << c.name;
    EXPECT_EQ(wil.ImageCount, c.expectedCount) << c.name;
    const int32_t n = int32_t(std::min<int64_t>(wil.ImageCount, 4));
    for (int32_t i = -1; i <= n; ++i) {
      const TDIB& d = wil.DecodeEntry(i);
      EXPECT_LE(d.Width(), 2000) << c.name;
    }
  }

  // .wis tables that point anywhere.
  for (auto [o, l] : {std::pair{-50, 10}, {0x7FFFFFFF, 0x7FFFFFFF}, {10, -20}, {0, 0}}) {
    WriteWis(dir / "w.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
    auto d = ReadFile(dir / "w.wis");
    filesafe::StoreU32(d.data() + d.size() - 24, uint32_t(o));  // the entry's record
    filesafe::StoreU32(d.data() + d.size() - 20, uint32_t(l));
    WriteFile(dir / "w.wis", d);
    Open(dir / "w.wis");
    ASSERT_EQ(wil.ImageCount, 1);
    wil.DecodeEntry(0);
    EXPECT_NE(wil.LastDecodeStatus(), TDecodeStatus::Ok) << o << " " << l;
  }
  WriteFile(dir / "tiny.wis", {1, 2, 3});
  Open(dir / "tiny.wis");
  EXPECT_EQ(wil.ImageCount, 0);
}

namespace {

// What a decode shows of an entry, to compare decodes with and without reading ahead.
struct Decoded {
  TDecodeStatus status;
  int width, height, x, y;
  std::vector<uint8_t> pixels;
  bool operator==(const Decoded&) const = default;
};

std::vector<Decoded> DecodeEach(TWIL& wil) {
  std::vector<Decoded> all;
  for (int32_t i = 0; i < wil.ListedCount(); ++i) {
    const TDIB& d = wil.DecodeEntry(i);
    all.push_back({wil.LastDecodeStatus(), wil.Width, wil.Height, wil.px, wil.py, Pixels(d)});
  }
  return all;
}

}  // namespace

// Entries from a few bytes to larger than a read-ahead, so a walk crosses its reads, ending in
// a file cut short inside the last entry.
TEST_F(WilTest, WalkDecodesWhatSingleDecodesDo) {
  std::vector<RawEntry> raw;
  std::vector<RleEntry> rle;
  std::vector<WisEntry> wis;
  for (int n = 0; n < 40; ++n) {
    const int16_t side = int16_t(n % 7 == 3 ? 600 : 4 + 4 * (n % 40));
    raw.push_back(Raw8(side, int16_t(side / 2 + 1), int16_t(n), int16_t(-n), uint8_t(n)));
    rle.push_back({.width = side,
                   .height = 2,
                   .x = int16_t(n),
                   .stream = RleStream({std::vector<uint16_t>(side, uint16_t(n)),
                                        std::vector<uint16_t>(side, uint16_t(n + 1))},
                                       true)});
    wis.push_back(
        {.width = side, .height = 3, .data = std::vector<uint8_t>(size_t(side) * 3, uint8_t(n))});
  }
  WriteHair(dir / "Hair.wil", TestPalette());
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
  } cases[] = {
      {"raw.wil", [&](const fs::path& p) { WriteRawLibrary(p, {.entries = raw}); }},
      {"rle.wil", [&](const fs::path& p) { WriteRleLibrary(p, rle); }},
      {"m.wis", [&](const fs::path& p) { WriteWis(p, wis); }},
  };
  for (const Case& c : cases) {
    const fs::path p = dir / c.name;
    c.write(p);
    if (p.extension() != ".wis") {  // a .wis keeps its entry table at the end
      auto bytes = ReadFile(p);
      bytes.resize(bytes.size() - 7);
      WriteFile(p, bytes);
    }
    Open(p);
    const std::vector<Decoded> single = DecodeEach(wil);
    ASSERT_EQ(single.size(), 40u) << c.name;
    EXPECT_EQ(single.back().status,
              p.extension() == ".wis" ? TDecodeStatus::Ok : TDecodeStatus::Damaged)
        << c.name;
    const TEntryWalk walk(wil);
    EXPECT_TRUE(DecodeEach(wil) == single) << c.name;
  }
}

// Outside a walk a decode reads the file afresh; a walk's read-ahead is dropped when it
// ends and by a change made through the same component.
TEST_F(WilTest, DecodesSeeChangesMadeMeanwhile) {
  WriteRawLibrary(dir / "c.wil", {.entries = {Raw8(8, 2, 1, 1), Raw8(8, 2, 2, 2)}});
  Open(dir / "c.wil");
  TWIL other;
  other.FileName = (dir / "c.wil").string();
  other.Open();

  wil.DecodeEntry(0);
  ASSERT_TRUE(other.SetEntryX(1, 70));
  wil.DecodeEntry(1);
  EXPECT_EQ(wil.px, 70);

  {
    const TEntryWalk walk(wil);
    wil.DecodeEntry(0);
    ASSERT_TRUE(wil.SetEntryX(1, 71));
    wil.DecodeEntry(1);
    EXPECT_EQ(wil.px, 71);
    ASSERT_TRUE(other.SetEntryX(1, 72));
  }
  wil.DecodeEntry(1);
  EXPECT_EQ(wil.px, 72);
}
