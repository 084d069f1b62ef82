// The cropper's core: scan, crop, bitmaps read and written, folders listed. No Qt, so these
// run on Windows too.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>

#include "ByteIO.h"
#include "CropFiles.h"
#include "CropPicture.h"
#include "CropText.h"
#include "ErrorText.h"
#include "FileStream.h"
#include "LibraryBuilder.h"
#include "Replace.h"
#include "TempDir.h"

namespace {

using crop::TPicture;
using crop::TPoint;
namespace fs = std::filesystem;

constexpr uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A picture of the depth filled with `fill` (an index at 8 bits, 0xAARRGGBB above).
TPicture Picture(int w, int h, int depth, uint32_t fill, std::vector<uint32_t> table = {}) {
  TPicture p;
  for (size_t i = 0; i < table.size(); ++i) {
    p.dib.ColorTableRef()[i] = {uint8_t(table[i]), uint8_t(table[i] >> 8), uint8_t(table[i] >> 16)};
  }
  p.colours = int(table.size());
  p.dib.Resize(w, h, depth);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.dib.ScanLine(y) + x * depth / 8;
      for (int i = 0; i < depth / 8; ++i) px[i] = uint8_t(fill >> (8 * i));
    }
  }
  return p;
}
TPicture Black(int w, int h) {
  return Picture(w, h, 32, Rgb(0, 0, 0));
}
void Set(TPicture& p, int x, int y, uint32_t value) {
  const int depth = p.dib.BitDepth();
  uint8_t* px = p.dib.ScanLine(y) + x * depth / 8;
  for (int i = 0; i < depth / 8; ++i) px[i] = uint8_t(value >> (8 * i));
}
// The pixel's colour as 0xAARRGGBB (the fourth byte at 32 bits, else opaque).
uint32_t Pixel(const TPicture& p, int x, int y) {
  const uint8_t* px = p.dib.ScanLine(y) + x * p.dib.BitDepth() / 8;
  if (p.dib.BitDepth() == 32) return filesafe::LoadU32(px);
  const imagelib::RGB c = p.dib.PixelColor(x, y);
  return Rgb(c.r, c.g, c.b);
}
int Index(const TPicture& p, int x, int y) {
  return p.dib.ScanLine(y)[x];
}
std::vector<uint32_t> Table(const TPicture& p) {
  std::vector<uint32_t> table;
  for (int i = 0; i < p.colours; ++i) {
    const auto& q = p.dib.ImageColorTable()[i];
    table.push_back(Rgb(q.red, q.green, q.blue));
  }
  return table;
}
std::vector<uint32_t> Joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void Save(const TPicture& picture, const fs::path& path) {
  filesafe::ReplaceFileContents(path, crop::BmpBytes(picture));
}
using crop::LoadBitmapFile;

}  // namespace

TEST(ScanBox, WidensTheContentBoxByTheBorder) {
  struct Case {
    const char* name;
    int left, top, width, height;  // filled white on black
    const char* border;
    TPoint start, end;
  };
  const Case cases[] = {
      {"one pixel, border 4", 10, 20, 1, 1, "4", {6, 16}, {16, 25}},
      {"one pixel, border 0", 10, 20, 1, 1, "0", {10, 20}, {10, 20}},
      {"block 40 x 70", 100, 50, 40, 70, "4", {96, 46}, {145, 124}},
      {"left edge", 0, 30, 5, 5, "4", {-4, 26}, {10, 39}},
      {"negative border", 10, 20, 3, 2, "-2", {10, 20}, {12, 21}},
  };
  for (const Case& c : cases) {
    TPicture image = Black(300, 200);
    for (int y = c.top; y < c.top + c.height; ++y) {
      for (int x = c.left; x < c.left + c.width; ++x) Set(image, x, y, 0xFFFFFFFF);
    }
    const crop::TScan scan = crop::ScanBox(image, c.border, 0);
    ASSERT_TRUE(scan.box) << c.name;
    EXPECT_EQ(scan.box->first, c.start) << c.name;
    EXPECT_EQ(scan.box->second, c.end) << c.name;
    EXPECT_EQ(scan.border, std::stoi(c.border)) << c.name;
  }
}

TEST(ScanBox, ColoursAndErrors) {
  TPicture image = Picture(50, 50, 32, Rgb(0, 128, 0));
  Set(image, 7, 9, Rgb(0, 255, 0));
  auto scan = crop::ScanBox(image, "0", 4);  // "Green" is (0, 128, 0)
  ASSERT_TRUE(scan.box);
  EXPECT_EQ(scan.box->first, TPoint(7, 9));
  // Typed text that selects no item scans against black: everything is content.
  scan = crop::ScanBox(image, "0", -1);
  ASSERT_TRUE(scan.box);
  EXPECT_EQ(scan.box->first, TPoint(0, 0));
  EXPECT_EQ(scan.box->second, TPoint(49, 49));

  // A border that is no number is refused, and so is one whose box would pass the largest
  // whole number.
  EXPECT_EQ(ErrorText([&] { crop::ScanBox(image, "abc", 0); }),
            "'abc' is not a valid integer value");
  EXPECT_NE(
      ErrorText([&] { crop::ScanBox(image, "2147483647", 0); }).find("not a valid border size"),
      std::string::npos);
  EXPECT_NE(
      ErrorText([&] { crop::ScanBox(image, "1073741800", 0); }).find("not a valid border size"),
      std::string::npos);

  // Nothing but background: no box.
  EXPECT_FALSE(crop::ScanBox(Black(20, 20), "4", 0).box);
  EXPECT_FALSE(crop::ScanBox(TPicture(), "4", 0).box);

  // 8-bit pictures are read through their colour table; 24-bit ones as they are.
  TPicture indexed = Picture(10, 10, 8, 0, {Rgb(255, 255, 255), Rgb(1, 2, 3)});
  Set(indexed, 3, 4, 1);
  scan = crop::ScanBox(indexed, "0", 1);  // "White"
  ASSERT_TRUE(scan.box);
  EXPECT_EQ(scan.box->first, TPoint(3, 4));
  // Indexes past the table read as content.
  Set(indexed, 3, 4, 0);
  Set(indexed, 5, 6, 2);
  EXPECT_EQ(crop::ScanBox(indexed, "0", 1).box->first, TPoint(5, 6));
  TPicture bgr = Picture(10, 10, 24, 0xFFFFFF);
  Set(bgr, 9, 2, 0xFFFFFE);
  EXPECT_EQ(crop::ScanBox(bgr, "0", 1).box->second, TPoint(9, 2));
}

TEST(CropToBox, CopiesTheBoxAndWhitensWhatLiesOutside) {
  TPicture image = Black(20, 10);
  Set(image, 0, 0, Rgb(9, 9, 9));
  // From (-4, -2) to (6, 3): 10 x 5, four white columns and two white rows first.
  for (auto [a, b] : {std::pair{TPoint(-4, -2), TPoint(6, 3)}, {TPoint(6, 3), TPoint(-4, -2)}}) {
    const TPicture out = crop::CropToBox(image, a, b);
    ASSERT_EQ(out.Width(), 10);
    ASSERT_EQ(out.Height(), 5);
    EXPECT_EQ(Pixel(out, 3, 1), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(out, 4, 1), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(out, 4, 2), Rgb(9, 9, 9));
    EXPECT_EQ(Pixel(out, 9, 4), 0xFF000000);
  }
  EXPECT_TRUE(crop::CropToBox(image, {5, 5}, {5, 5}).Empty());  // a click: 0 x 0

  // An 8-bit picture stays 8-bit with its table. Outside is white: the table's own, else
  // white added where the table has room, else the table's colour nearest white.
  std::vector<uint32_t> full(256, Rgb(0, 0, 0));
  full[1] = Rgb(250, 250, 250);
  struct Case {
    std::vector<uint32_t> table;
    std::vector<uint32_t> tableAfter;
    int outside;
  };
  const std::vector<uint32_t> noWhite = {Rgb(0, 0, 0), Rgb(250, 250, 250), Rgb(200, 0, 0)};
  const std::vector<uint32_t> withWhite = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(200, 0, 0)};
  for (const Case& c : {Case{noWhite, Joined(noWhite, {Rgb(255, 255, 255)}), 3},
                        Case{withWhite, withWhite, 1}, Case{full, full, 1}}) {
    const TPicture indexed = Picture(4, 4, 8, 2, c.table);
    const TPicture out = crop::CropToBox(indexed, {2, 2}, {6, 6});
    EXPECT_EQ(out.dib.BitDepth(), 8);
    EXPECT_EQ(Table(out), c.tableAfter);
    EXPECT_EQ(Index(out, 0, 0), 2);
    EXPECT_EQ(Index(out, 3, 3), c.outside);
    // A box inside the picture adds nothing to the table.
    EXPECT_EQ(Table(crop::CropToBox(indexed, {0, 0}, {2, 2})), c.table);
  }
  // Points so far apart that the box cannot be made are refused, never wrapped.
  EXPECT_NE(ErrorText([&] {
              crop::CropToBox(image, {INT_MIN, 0}, {INT_MAX, 5});
            }).find("cannot be made"),
            std::string::npos);
}

class Files : public TempDirTest {
 protected:
  fs::path Write(const char* name, const std::vector<uint8_t>& bytes) {
    filesafe::WriteWholeFile(dir / name, bytes.data(), bytes.size());
    return dir / name;
  }
};

// 8-, 24- and 32-bit bitmaps keep their depth through load, scan, crop and save.
TEST_F(Files, BitmapsKeepTheirDepth) {
  for (int depth : {24, 32, 8}) {
    TPicture picture = depth == 8 ? Picture(30, 20, 8, 0, {Rgb(0, 0, 0), Rgb(90, 80, 70)})
                                  : Picture(30, 20, depth, Rgb(0, 0, 0));
    Set(picture, 12, 7, depth == 8 ? 1 : Rgb(90, 80, 70));
    const fs::path path = dir / "p.bmp";
    Save(picture, path);
    const TPicture loaded = LoadBitmapFile(path);
    EXPECT_EQ(loaded.dib.BitDepth(), depth);
    EXPECT_EQ(Pixel(loaded, 12, 7), Rgb(90, 80, 70));
    const crop::TScan scan = crop::ScanBox(loaded, "1", 0);
    ASSERT_TRUE(scan.box) << depth;
    EXPECT_EQ(scan.box->first, TPoint(11, 6));
    EXPECT_EQ(scan.box->second, TPoint(15, 9));
    Save(crop::CropToBox(loaded, scan.box->first, scan.box->second), path);
    EXPECT_EQ(filesafe::ReadWholeFile(path)[28], depth);
    const TPicture cropped = LoadBitmapFile(path);
    EXPECT_EQ(cropped.Width(), 4);
    EXPECT_EQ(cropped.Height(), 3);
    EXPECT_EQ(Pixel(cropped, 1, 1), Rgb(90, 80, 70));
  }
}

// Damaged files are refused and odd ones left alone; every pixel loaded comes from the file.
TEST_F(Files, DamagedAndOddBitmapsNeverYieldMadeUpPixels) {
  std::vector<std::array<uint8_t, 3>> sixteen;
  for (uint8_t i = 0; i < 16; ++i) sixteen.push_back({uint8_t(i * 16), uint8_t(i), 200});
  // RLE8, 4 x 2: row 0 "run of 2 of index 5", then a jump of (1, 1) and "1 of index 7".
  const std::vector<uint8_t> rle = {2, 5, 0, 2, 1, 1, 1, 7, 0, 1};
  auto rleFile = [&](uint32_t imageSize) {
    return fixtures::Bmp({.width = 4,
                          .height = 2,
                          .depth = 8,
                          .compression = 1,
                          .usedColors = 16,
                          .colors = sixteen,
                          .pixels = rle,
                          .imageSizeField = imageSize});
  };
  std::vector<uint8_t> truncated = fixtures::Bmp(
      {.width = 10, .height = 10, .depth = 24, .pixels = std::vector<uint8_t>(10 * 32, 0x33)});
  truncated.resize(truncated.size() - 100);
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};

  for (auto [name, bytes] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
           {"truncated.bmp", truncated},
           {"short-rle.bmp", rleFile(uint32_t(rle.size() + 40))},
           {"gif.bmp", gif}}) {
    const fs::path path = Write(name, bytes);
    EXPECT_EQ(ErrorText([&] { LoadBitmapFile(path); }), "Bitmap image is not valid") << name;
  }

  // The jump's skipped pixels are index 0, every time, and the 16-entry table stays.
  const fs::path jump = Write("jump.bmp", rleFile(uint32_t(rle.size())));
  const TPicture first = LoadBitmapFile(jump);
  ASSERT_EQ(first.Width(), 4);
  ASSERT_EQ(first.Height(), 2);
  EXPECT_EQ(first.colours, 16);
  const uint8_t* bottom = first.dib.ScanLine(1);
  const uint8_t* top = first.dib.ScanLine(0);
  EXPECT_EQ(std::vector<int>({bottom[0], bottom[1], bottom[2], bottom[3]}),
            std::vector<int>({5, 5, 0, 0}));
  EXPECT_EQ(std::vector<int>({top[0], top[1], top[2], top[3]}), std::vector<int>({0, 0, 0, 7}));
  EXPECT_EQ(crop::BmpBytes(LoadBitmapFile(jump)), crop::BmpBytes(first));

  // Nothing to crop: an empty picture, not an error.
  for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}}) {
    const fs::path path = Write("empty.bmp", fixtures::Bmp({.width = w, .height = h}));
    EXPECT_TRUE(LoadBitmapFile(path).Empty()) << w << " x " << h;
  }
}

TEST_F(Files, LoadSaveAndListBitmaps) {
  for (const char* folder : {"Walk", "cut"}) fs::create_directory(dir / folder);
  const auto found = crop::FindActionFolders(dir);
  for (int k = 0; k < crop::kActionFolderCount; ++k) {
    EXPECT_EQ(found[k].exists, k == 1 || k == 7) << crop::kActionFolders[k].caption;
  }
  EXPECT_EQ(found[7].name, "cut");  // "Harvest", found whatever the case
  EXPECT_EQ(found[10].name, "HitReady");

  const TPicture picture = Black(8, 6);
  Save(picture, dir / "cut/A01.BMP");
  Save(picture, dir / "cut/b.bmp");
  std::ofstream(dir / "cut/notes.txt").put('x');
  fs::create_directory(dir / "cut/dir.bmp");
  std::vector<std::string> captions, names;
  for (const auto& b : crop::ListBitmaps(dir / found[7].name)) {
    captions.push_back(b.caption);
    names.push_back(b.fileName);
  }
  // In name order, letter case aside.
  EXPECT_EQ(captions, std::vector<std::string>({"a01.bmp", "b.bmp", "dir.bmp"}));
  EXPECT_EQ(names, std::vector<std::string>({"A01.BMP", "b.bmp", "dir.bmp"}));
  EXPECT_TRUE(crop::ListBitmaps(dir / "none").empty());

  // Saved as BMP whatever the name says, and read back.
  Save(picture, dir / "x.png");
  EXPECT_EQ(filesafe::ReadWholeFile(dir / "x.png")[0], 'B');
  EXPECT_EQ(LoadBitmapFile(dir / "cut/A01.BMP").Width(), 8);
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos);  // no temporary
  }

  Write("bad.bmp", {'B', 'M', 'x', 'x', 'x', 'x'});
  EXPECT_EQ(ErrorText([&] { LoadBitmapFile(dir / "bad.bmp"); }), "Bitmap image is not valid");
  EXPECT_EQ(ErrorText([&] { LoadBitmapFile(dir / "x.gif"); }),
            "Unknown picture file extension (.gif)");
  EXPECT_EQ(ErrorText([&] { LoadBitmapFile(dir / "x.WMF"); }),
            "Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons");
  EXPECT_EQ(ErrorText([&] { LoadBitmapFile(dir / "none.bmp"); }).rfind("Cannot open file \"", 0),
            0u);
  EXPECT_EQ(ErrorText([&] { crop::BmpBytes(TPicture()); }),
            "An empty (0 x 0) picture cannot be saved");
  EXPECT_EQ(ErrorText([] { crop::StrToInt("12x"); }), "'12x' is not a valid integer value");
  for (auto [text, value] : {std::pair{" 42 ", 42},
                             {"-7", -7},
                             {"+3", 3},
                             {"$1F", 31},
                             {"2147483647", INT_MAX},
                             {"-2147483648", INT_MIN}}) {
    EXPECT_EQ(crop::StrToInt(text), value) << text;
  }
  for (const char* text : {"", " ", "$", "2147483648", "1 2", "0x10", "1.5"}) {
    EXPECT_EQ(ErrorText([&] { crop::StrToInt(text); }),
              "'" + std::string(text) + "' is not a valid integer value");
  }
}

// The core's refusals carry their English text and arguments apart, for the window to
// translate.
TEST(CropError, KeepsTheTextAndItsArguments) {
  try {
    crop::StrToInt("%2 x");
    FAIL();
  } catch (const crop::TCropError& e) {
    EXPECT_STREQ(e.what(), "'%2 x' is not a valid integer value");
    EXPECT_STREQ(e.Source(), "'%1' is not a valid integer value");
    EXPECT_EQ(e.Args(), std::vector<std::string>({"%2 x"}));
  }
}
