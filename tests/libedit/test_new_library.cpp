#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "ByteIO.h"
#include "EditShared.h"
#include "ExportRange.h"
#include "LibraryBuilder.h"
#include "LibraryDirTest.h"
#include "NewLibrary.h"
#include "SystemPalette.h"

using namespace fixtures;
using namespace libedit;

namespace {

class NewLibraryTest : public LibraryDirTest {
 protected:
  // An 8-bit bitmap of w x h pixels of palette index `index`, with the test palette.
  void Bitmap(const fs::path& p, int w, int h, uint8_t index) {
    BmpSpec spec{.width = w, .height = h, .depth = 8};
    const auto palette = TestPalette();
    for (int i = 0; i < 256; ++i)
      spec.colors.push_back({palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]});
    const int row = (w + 3) / 4 * 4;
    spec.pixels.assign(size_t(row) * h, index);
    WriteFile(p, Bmp(spec));
  }
  imagelib::TWIL& Open(const fs::path& p) {
    wil.Close();
    wil.FileName = p.string();
    wil.Open();
    return wil;
  }
};

}  // namespace

TEST(EditShared, OffsetPairAndLow16) {
  struct Case {
    const char* text;
    OffsetPair pair;
  };
  for (Case c : {Case{"-5,12", {-5, 12}}, Case{"7", {0, 7}}, Case{"3,abc", {3, 0}},
                 Case{"70000,1", {4464, 1}}, Case{" $10 , 2", {16, 2}}, Case{"", {0, 0}}}) {
    EXPECT_EQ(ParseOffsetPair(c.text), c.pair) << c.text;
  }
  EXPECT_EQ(Low16(70000), 4464);
  EXPECT_EQ(Low16(-70000), -4464);
}

TEST_F(NewLibraryTest, PictureListAndOffsetFiles) {
  for (const char* name : {"b.BMP", "a.bmp", "C.bmp", ".hidden.bmp", "notes.txt"})
    WriteFile(dir / name, {1});
  fs::create_directory(dir / "d.bmp");
  std::vector<std::string> names;
  for (const auto& p : PictureList(dir)) names.push_back(p.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.BMP", "C.bmp"}));

  fs::create_directory(dir / "Placements");
  WriteOffsetFile(dir / "Placements/a.txt", -12, 40);
  auto text = ReadFile(dir / "Placements/a.txt");
  EXPECT_EQ(std::string(text.begin(), text.end()), "-12\r\n40\r\n");
  WriteFile(dir / "Placements/b.txt", {'1', '2', '\n', '-', '4', '0', '\n', '9', '\n'});
  WriteFile(dir / "Placements/c.txt", {'7', '0', '0', '0', '0', '\r', '\n', '3'});
  EXPECT_EQ(ReadOffsetFile(OffsetFileOf(dir / "a.bmp")), (OffsetPair{-12, 40}));
  EXPECT_EQ(ReadOffsetFile(OffsetFileOf(dir / "b.BMP")), (OffsetPair{12, -40}));
  EXPECT_EQ(ReadOffsetFile(OffsetFileOf(dir / "C.bmp")), (OffsetPair{4464, 3}));
  // A folder's offset files at once, whatever the letter case of their folder and names.
  fs::rename(dir / "Placements", dir / "PLACEMENTS");
  fs::rename(dir / "PLACEMENTS/a.txt", dir / "PLACEMENTS/A.TXT");
  {
    const OffsetFiles files(dir);
    EXPECT_EQ(files.Read(dir / "a.bmp"), (OffsetPair{-12, 40}));
    EXPECT_EQ(files.Read(dir / "C.bmp"), (OffsetPair{4464, 3}));
    EXPECT_EQ(files.Read(dir / "e.bmp"), (OffsetPair{}));  // none: 0, 0
  }
  fs::rename(dir / "PLACEMENTS", dir / "Placements");
  // Refused: one line, a line ended by nothing more, a pipe (never read: it would wait for a
  // writer), and a file whose first line runs past what an offset file can hold.
  WriteFile(dir / "Placements/one.txt", {'5'});
  WriteFile(dir / "Placements/ended.txt", {'5', '\n'});
  WriteFile(dir / "Placements/long.txt", std::vector<uint8_t>(100000, '7'));
  std::vector<const char*> refused = {"one.txt", "ended.txt", "long.txt"};
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((dir / "Placements/pipe.txt").c_str(), 0600), 0);
  refused.push_back("pipe.txt");
#endif
  for (const char* name : refused) {
    EXPECT_THROW(ReadOffsetFile(dir / "Placements" / name), std::runtime_error) << name;
  }
}

TEST_F(NewLibraryTest, BuildsEntriesInNameOrderWithTheirOffsets) {
  const fs::path in = dir / "in";
  fs::create_directories(in / "Placements");
  Bitmap(in / "b.BMP", 6, 3, 20);
  Bitmap(in / "a.bmp", 4, 2, 30);
  Bitmap(in / "C.bmp", 1, 5, 40);  // too narrow: an empty entry
  WriteOffsetFile(in / "Placements/b.txt", 70000, -3);

  auto r = BuildNewLibrary(in, dir / "lib.wil", {});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.entries, 3);
  Open(dir / "lib.wil");
  ASSERT_TRUE(wil.IsOpen());
  EXPECT_EQ(wil.FileType, 0);
  EXPECT_EQ(wil.ImageCount, 3);
  EXPECT_EQ(wil.Palette()[4 * 249 + 2], 255);  // the system palette: entry 249 is red
  struct Expect {
    int w, h, x, y;
  };
  const Expect expect[] = {{4, 2, 0, 0}, {8, 3, 4464, -3}, {1, 1, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    wil.DecodeEntry(i);
    EXPECT_EQ(wil.Width, expect[i].w) << i;
    EXPECT_EQ(wil.Height, expect[i].h) << i;
    EXPECT_EQ(wil.px, expect[i].x) << i;
    EXPECT_EQ(wil.py, expect[i].y) << i;
  }

  r = BuildNewLibrary(in, dir / "same.wil", {.sameOffsets = OffsetPair{-5, 12}});
  ASSERT_TRUE(r.ok) << r.error;
  Open(dir / "same.wil").DecodeEntry(0);
  EXPECT_EQ(wil.px, -5);
  EXPECT_EQ(wil.py, 12);

  // A folder without bitmaps is refused: an empty library is never what was meant.
  fs::create_directory(dir / "none");
  WriteFile(dir / "none" / "readme.txt", {'x'});
  r = BuildNewLibrary(dir / "none", dir / "empty.wil", {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.Text(),
            (dir / "none").string() + ": The folder holds no bitmaps (*.bmp): no library was made");
  EXPECT_FALSE(fs::exists(dir / "empty.wil"));
  EXPECT_FALSE(fs::exists(dir / "empty.WIX"));
}

TEST_F(NewLibraryTest, ExportThenNewWithTheBitmapsPaletteRoundTrips) {
  RawLibrary lib;
  for (int k = 0; k < 5; ++k) {
    RawEntry e{int16_t(4 + 4 * k), int16_t(2 + k), int16_t(k * 3 - 7), int16_t(40 - k), {}};
    for (int i = 0; i < e.width * e.height; ++i)
      e.pixels.push_back(uint8_t(1 + (k * 31 + i) % 250));
    lib.entries.push_back(e);
  }
  WriteRawLibrary(dir / "orig.wil", lib);
  Open(dir / "orig.wil");
  ASSERT_TRUE(ExportRange(wil, dir / "out", 0, 4).ok);
  const auto r = BuildNewLibrary(dir / "out", dir / "copy.wil", {.paletteFromFirstBitmap = true});
  ASSERT_TRUE(r.ok) << r.error;
  const auto original = ReadFile(dir / "orig.wil");
  EXPECT_EQ(ReadFile(dir / "copy.wil"), original);
  // The index's title is not part of the format; its count and offsets are.
  const auto copyIndex = ReadFile(dir / "copy.WIX"), origIndex = ReadFile(dir / "orig.WIX");
  EXPECT_EQ(std::vector<uint8_t>(copyIndex.begin() + 44, copyIndex.end()),
            std::vector<uint8_t>(origIndex.begin() + 44, origIndex.end()));
}

TEST_F(NewLibraryTest, AnExistingLibraryIsReplacedOnlyOnSuccess) {
  const fs::path in = dir / "in";
  fs::create_directories(in);
  Bitmap(in / "a.bmp", 4, 4, 9);
  WriteFile(in / "b.bmp", {'B', 'M', 0});  // not a readable bitmap
  WriteFile(dir / "lib.wil", {1, 2, 3});
  WriteFile(dir / "lib.WIX", {4, 5, 6});
  auto r = BuildNewLibrary(in, dir / "lib.wil", {});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.Text().find("b.bmp"), std::string::npos) << r.error;
  EXPECT_EQ(ReadFile(dir / "lib.wil"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadFile(dir / "lib.WIX"), (std::vector<uint8_t>{4, 5, 6}));
  for (const auto& f : fs::directory_iterator(dir)) {
    EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << f.path();
  }

  fs::remove(in / "b.bmp");
  r = BuildNewLibrary(in, dir / "lib.wil", {});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Open(dir / "lib.wil").ImageCount, 1);

  // "Bmp File" needs a first bitmap with a colour table: refused before anything is written.
  WriteFile(in / "0.bmp",
            Bmp({.width = 2, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(16, 1)}));
  const auto before = ReadFile(dir / "lib.wil");
  r = BuildNewLibrary(in, dir / "lib.wil", {.paletteFromFirstBitmap = true});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.Text().find("no colour table"), std::string::npos) << r.error;
  EXPECT_EQ(ReadFile(dir / "lib.wil"), before);
}
