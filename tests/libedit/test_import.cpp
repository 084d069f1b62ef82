// Range imports: each result is compared byte for byte with the library written directly
// with the entries it must hold, in their order.
#include <gtest/gtest.h>

#include "ByteIO.h"
#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "LibraryDirTest.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;
using libedit::ImportMethod;

namespace {

constexpr uint8_t kGreen = 20;  // test palette entry 20: RGB (20, 235, 10)

// Entry k of the library: (4 + 4k) x 3, offsets (k, -k), bytes counting from k.
RawEntry Old(int k) {
  RawEntry e{int16_t(4 + 4 * k), 3, int16_t(k), int16_t(-k), {}};
  for (int i = 0; i < e.width * e.height; ++i) e.pixels.push_back(uint8_t(k + i));
  return e;
}

// A w x h bitmap of palette colour 20, and the entry it becomes: as wide as w rounded up
// to 4, the added columns black (index 0).
std::vector<uint8_t> GreenBmp(int w, int h) {
  const int row = (3 * w + 3) / 4 * 4;
  std::vector<uint8_t> pixels(size_t(row) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = pixels.data() + y * row + 3 * x;
      p[0] = 10, p[1] = 235, p[2] = 20;
    }
  }
  return Bmp({.width = w, .height = h, .depth = 24, .pixels = pixels});
}
RawEntry GreenEntry(int w, int h, int16_t x, int16_t y) {
  const int stored = (w + 3) / 4 * 4;
  RawEntry e{int16_t(stored), int16_t(h), x, y, std::vector<uint8_t>(size_t(stored) * h, 0)};
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) e.pixels[size_t(r) * stored + c] = kGreen;
  }
  return e;
}
RawEntry Blank(int16_t x, int16_t y) {
  return {4, 1, x, y, {0, 0, 0, 0}};
}

class ImportTest : public LibraryDirTest {
 protected:
  fs::path Library(int fileType, const std::vector<RawEntry>& entries, const char* name) {
    WriteRawLibrary(dir / name, {.fileType = fileType, .entries = entries});
    return dir / name;
  }
  void Open(const fs::path& p) {
    wil.Close();
    wil.FileName = p.string();
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
  }
  // Two bitmaps: a.bmp 13 x 2 with offsets (7, -8) in Placements, b.bmp 4 x 5 without.
  fs::path Pictures() {
    const fs::path folder = dir / "pics";
    fs::create_directories(folder / "Placements");
    WriteFile(folder / "a.bmp", GreenBmp(13, 2));
    WriteFile(folder / "b.bmp", GreenBmp(4, 5));
    const std::string text = "7\r\n-8\r\n";
    WriteFile(folder / "Placements" / "a.txt", {text.begin(), text.end()});
    return folder;
  }
  // FileType 1 indexes' 4 header bytes after the count, set apart from the fixture's zeros.
  void MarkIndexHeaders() {
    for (const fs::path& p : {dir / "lib.WIX", dir / "expected.WIX"}) {
      auto bytes = ReadFile(p);
      filesafe::StoreU32(bytes.data() + 48, 0xA1B2C3D4);
      WriteFile(p, bytes);
    }
  }
  void ExpectSameFiles(const fs::path& got, const fs::path& expected) {
    EXPECT_EQ(ReadFile(got), ReadFile(expected));
    EXPECT_EQ(ReadFile(got.parent_path() / (got.stem().string() + ".WIX")),
              ReadFile(expected.parent_path() / (expected.stem().string() + ".WIX")));
  }
};

}  // namespace

TEST_F(ImportTest, PicturesWithOffsetsGiveTheEntriesInTheirPlaces) {
  const RawEntry a = GreenEntry(13, 2, 7, -8), b = GreenEntry(4, 5, 0, 0);
  const std::vector<RawEntry> old = {Old(0), Old(1), Old(2), Old(3)};
  struct Case {
    const char* name;
    ImportMethod method;
    int start, end;
    std::vector<RawEntry> expected;
  };
  const Case cases[] = {
      {"add to end", ImportMethod::AddToEnd, 0, 3, {Old(0), Old(1), Old(2), Old(3), a, b}},
      {"insert at 0", ImportMethod::Insert, 0, 3, {a, b, Old(0), Old(1), Old(2), Old(3)}},
      {"insert at N - 1", ImportMethod::Insert, 3, 3, {Old(0), Old(1), Old(2), a, b, Old(3)}},
      {"number growing", ImportMethod::Number, 1, 1, {Old(0), a, Old(2), Old(3)}},
      {"number shrinking", ImportMethod::Number, 2, 3, {Old(0), Old(1), a, b}},
      {"number of the last", ImportMethod::Number, 3, 3, {Old(0), Old(1), Old(2), a}},
  };
  const fs::path folder = Pictures();
  for (int fileType : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", FileType " + std::to_string(fileType));
      const fs::path lib = Library(fileType, old, "lib.wil");
      const fs::path expected = Library(fileType, c.expected, "expected.wil");
      if (fileType == 1) MarkIndexHeaders();  // kept as they are
      Open(lib);
      const auto result =
          libedit::ImportPicturesWithOffsets(wil, folder, c.method, c.start, c.end, std::nullopt);
      ASSERT_TRUE(result.ok) << result.error;
      ExpectSameFiles(lib, expected);
      EXPECT_EQ(wil.ImageCount, int32_t(c.expected.size()));
      wil.DecodeEntry(int32_t(c.expected.size()) - 1);  // the component reads the new index
      EXPECT_EQ(wil.Width, c.expected.back().width);
    }
  }

  // "Same cords" for every picture, whatever the offset files say.
  const fs::path lib = Library(0, old, "lib.wil");
  Open(lib);
  ASSERT_TRUE(libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::AddToEnd, 0, 0,
                                                 libedit::OffsetPair{10, -20})
                  .ok);
  ExpectSameFiles(lib, Library(0,
                               {Old(0), Old(1), Old(2), Old(3), GreenEntry(13, 2, 10, -20),
                                GreenEntry(4, 5, 10, -20)},
                               "expected.wil"));
}

// Pictures are made into entries on several threads: a folder of many keeps its order, and
// the unreadable ones are named in it.
TEST_F(ImportTest, ManyPicturesKeepTheirOrderAndTheUnreadableAreNamedInIt) {
  const fs::path folder = dir / "many";
  fs::create_directories(folder);
  std::vector<RawEntry> expected = {Old(0)};
  std::vector<std::string> unreadable;
  for (int k = 0; k < 40; ++k) {
    const fs::path file = folder / ("p" + std::to_string(100 + k) + ".bmp");
    if (k % 13 == 7) {
      WriteFile(file, {'B', 'M', 1, 2, 3});
      unreadable.push_back(file.string());
      expected.push_back(Blank(0, 0));
    } else {
      WriteFile(file, GreenBmp(1 + k, 1 + k % 5));
      expected.push_back(GreenEntry(1 + k, 1 + k % 5, 0, 0));
    }
  }
  const fs::path lib = Library(1, {Old(0)}, "lib.wil");
  Open(lib);
  const auto result =
      libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::AddToEnd, 0, 0, {});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.unreadable, unreadable);
  ExpectSameFiles(lib, Library(1, expected, "expected.wil"));
}

TEST_F(ImportTest, PicturesOnlyKeepEachEntrysOffsetsAndBlankWhatIsMissing) {
  const fs::path folder = dir / "export";
  fs::create_directories(folder);
  WriteFile(folder / "000001.bmp", GreenBmp(13, 2));
  WriteFile(folder / "000003.bmp", GreenBmp(4, 5));
  WriteFile(folder / "other.bmp", GreenBmp(4, 5));
  for (int fileType : {0, 1}) {
    const fs::path lib = Library(fileType, {Old(0), Old(1), Old(2), Old(3), Old(4)}, "lib.wil");
    Open(lib);
    const auto result = libedit::ImportPicturesOnly(wil, folder, 1, 3);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.unreadable, std::vector<std::string>{(folder / "000002.bmp").string()});
    ExpectSameFiles(lib, Library(fileType,
                                 {Old(0), GreenEntry(13, 2, 1, -1), Blank(2, -2),
                                  GreenEntry(4, 5, 3, -3), Old(4)},
                                 "expected.wil"));
  }
}

TEST_F(ImportTest, OffsetsOnlyAreWrittenInPlaceAndBadFilesRefuseTheRun) {
  const std::vector<RawEntry> old = {Old(0), Old(1), Old(2), Old(3)};
  const fs::path lib = Library(1, old, "lib.wil");
  Open(lib);
  ASSERT_TRUE(libedit::ImportOffsetsOnly(wil, "", 1, 2, libedit::OffsetPair{10, -20}).ok);
  auto expected = old;
  for (int k : {1, 2}) expected[k].x = 10, expected[k].y = -20;
  auto bytes = ReadFile(Library(1, expected, "expected.wil"));
  for (int k : {1, 2}) {  // a FileType 1 header's copies of X and Y stay
    const size_t at = filesafe::LoadU32(ReadFile(dir / "lib.WIX").data() + 52 + 4 * k);
    filesafe::StoreU16(bytes.data() + at + 8, uint16_t(k));
    filesafe::StoreU16(bytes.data() + at + 10, uint16_t(-k));
  }
  EXPECT_EQ(ReadFile(lib), bytes);

  // From files named by the entry number; one with a single line refuses the whole run.
  const fs::path folder = dir / "offsets";
  fs::create_directories(folder);
  const std::string good = "5\r\n6\r\n", bad = "5\r\n";
  WriteFile(folder / "000000.txt", {good.begin(), good.end()});
  WriteFile(folder / "000002.txt", {bad.begin(), bad.end()});
  const auto before = ReadFile(lib);
  const auto refused = libedit::ImportOffsetsOnly(wil, folder, 0, 3, std::nullopt);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.Text().find("000002.txt"), std::string::npos) << refused.error;
  EXPECT_EQ(ReadFile(lib), before);
  WriteFile(folder / "000002.txt", {good.begin(), good.end()});
  ASSERT_TRUE(libedit::ImportOffsetsOnly(wil, folder, 0, 3, std::nullopt).ok);
  for (int k = 0; k < 4; ++k) {
    wil.DecodeEntry(k);
    EXPECT_EQ(wil.px, k == 0 || k == 2 ? 5 : 0) << k;  // no file: 0, 0
  }
}

TEST_F(ImportTest, RemoveAndBlankGiveTheEntriesAndIndexOfTheRange) {
  const std::vector<RawEntry> six = {Old(0), Old(1), Old(2), Old(3), Old(4), Old(5)};
  struct Case {
    const char* name;
    bool blank;
    int start, end;
    std::vector<RawEntry> expected;
  };
  const Case cases[] = {
      {"remove all", false, 0, 5, {}},
      {"remove the last", false, 5, 5, {Old(0), Old(1), Old(2), Old(3), Old(4)}},
      {"remove 2..3", false, 2, 3, {Old(0), Old(1), Old(4), Old(5)}},
      {"blank 1..2", true, 1, 2, {Old(0), Blank(1, -1), Blank(2, -2), Old(3), Old(4), Old(5)}},
  };
  for (int fileType : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", FileType " + std::to_string(fileType));
      const fs::path lib = Library(fileType, six, "lib.wil");
      const fs::path expected = Library(fileType, c.expected, "expected.wil");
      if (fileType == 1) MarkIndexHeaders();  // kept as they are
      Open(lib);
      const auto result = c.blank ? libedit::BlankRange(wil, c.start, c.end)
                                  : libedit::RemoveRange(wil, c.start, c.end);
      ASSERT_TRUE(result.ok) << result.error;
      ExpectSameFiles(lib, expected);  // a removal cuts both files at their new length
      EXPECT_EQ(wil.ImageCount, int32_t(c.expected.size()));
    }
  }
}

TEST_F(ImportTest, RefusalsAndStopsLeaveTheLibraryAsItWas) {
  const fs::path folder = Pictures();
  const std::string one = "1\r\n";
  const fs::path lib = Library(0, {Old(0), Old(1)}, "lib.wil");
  Open(lib);
  const auto data = ReadFile(lib), index = ReadFile(dir / "lib.WIX");
  auto unchanged = [&](const std::string& why) {
    EXPECT_EQ(ReadFile(lib), data) << why;
    EXPECT_EQ(ReadFile(dir / "lib.WIX"), index) << why;
    for (const auto& f : fs::directory_iterator(dir)) {
      EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << why << f.path();
    }
  };

  // An offset file of one line, named in the refusal.
  WriteFile(folder / "Placements" / "b.txt", {one.begin(), one.end()});
  auto r = libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::Insert, 0, 0, {});
  EXPECT_NE(r.error.Text().find("b.txt"), std::string::npos) << r.error;
  unchanged("bad offset file");
  fs::remove(folder / "Placements" / "b.txt");

  // A folder that cannot be listed, and a range the folder cannot fill.
  r = libedit::ImportPicturesWithOffsets(wil, dir / "none", ImportMethod::AddToEnd, 0, 0, {});
  EXPECT_NE(r.error.Text().find("cannot be listed"), std::string::npos) << r.error;
  r = libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::Number, 0, 5, {});
  EXPECT_NE(r.error.Text().find("fewer than"), std::string::npos) << r.error;
  unchanged("folder");

  // A stop: the new files are dropped.
  const std::atomic<bool> stop{true};
  r = libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::Insert, 0, 0, {}, {}, &stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(libedit::RemoveRange(wil, 0, 0, {}, &stop).stopped);
  EXPECT_TRUE(libedit::BlankRange(wil, 0, 1, {}, &stop).stopped);
  EXPECT_TRUE(
      libedit::ImportOffsetsOnly(wil, "", 0, 1, libedit::OffsetPair{3, 3}, {}, &stop).stopped);
  unchanged("stopped");
  EXPECT_FALSE(libedit::RemoveRange(wil, 1, 0).ok);  // 1..0 is no range
  unchanged("no range");

  // Libraries whose entries are not written here are refused before anything is written.
  const fs::path c24 = dir / "c24.wil";
  WriteRawLibrary(c24, {.colorCount = 0x1000000, .entries = {{1, 1, 0, 0, {1, 2, 3, 4}}}});
  Open(c24);
  const auto c24Bytes = ReadFile(c24);
  r = libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::AddToEnd, 0, 0, {});
  EXPECT_NE(r.error.Text().find("24-bit"), std::string::npos) << r.error;
  EXPECT_NE(libedit::BlankRange(wil, 0, 0).error.Text().find("24-bit"), std::string::npos);
  EXPECT_EQ(ReadFile(c24), c24Bytes);
  WriteWis(dir / "w.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});  // no Hair.wil
  Open(dir / "w.wis");
  r = libedit::ImportPicturesOnly(wil, folder, 0, 0);
  EXPECT_NE(r.error.Text().find("cannot be changed"), std::string::npos) << r.error;

  // An unreadable picture becomes a 4 x 1 black entry, and is named.
  WriteFile(folder / "c.bmp", {'B', 'M', 1, 2, 3});
  Open(lib);
  r = libedit::ImportPicturesWithOffsets(wil, folder, ImportMethod::AddToEnd, 0, 0, {});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.unreadable, std::vector<std::string>{(folder / "c.bmp").string()});
  wil.DecodeEntry(4);
  EXPECT_EQ(wil.Width, 4);
  EXPECT_EQ(wil.Height, 1);
}
