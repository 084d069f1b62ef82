#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ByteIO.h"
#include "ExportRange.h"
#include "LibraryBuilder.h"
#include "LibraryDirTest.h"

using namespace fixtures;
using imagelib::TWIL;

namespace {

class ExportTest : public LibraryDirTest {
 protected:
  void MakeLibrary(int entries) {
    RawLibrary lib;
    for (int i = 0; i < entries; ++i) {
      RawEntry e{4, 2, int16_t(i == 3 ? -12 : i), int16_t(i == 3 ? 40 : 2 * i), {}};
      for (int p = 0; p < 8; ++p) e.pixels.push_back(uint8_t(i * 8 + p));
      lib.entries.push_back(e);
    }
    WriteRawLibrary(dir / "lib.wil", lib);
    wil.FileName = (dir / "lib.wil").string();
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
  }
};

std::string Text(const fs::path& p) {
  auto b = ReadFile(p);
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST_F(ExportTest, ClampsTheRangeAndWritesPicturesWithOffsets) {
  MakeLibrary(10);
  std::vector<std::pair<int, int>> steps;
  const fs::path out = dir / "out";
  auto r = libedit::ExportRange(wil, out, -5, 99999,
                                [&](int done, int total) { steps.emplace_back(done, total); });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.exported, 10);
  EXPECT_EQ(steps.front(), std::make_pair(0, 10));
  EXPECT_EQ(steps.back(), std::make_pair(10, 10));
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(fs::exists(out / libedit::EntryFileName(k, ".bmp"))) << k;
  }
  EXPECT_FALSE(fs::exists(out / "000010.bmp"));
  EXPECT_EQ(Text(out / "Placements/000003.txt"), "-12\r\n40\r\n");
  EXPECT_EQ(Text(out / "Placements/000009.txt"), "9\r\n18\r\n");

  // An 8-bit picture with the library palette as its table, at offset 54, and the
  // entry's pixels as stored.
  auto bmp = ReadFile(out / "000002.bmp");
  ASSERT_EQ(bmp.size(), 54u + 1024 + 8);
  EXPECT_EQ(filesafe::LoadU16(bmp.data() + 28), 8);
  const auto palette = TestPalette();
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), bmp.begin() + 54));
  EXPECT_EQ(bmp[54 + 1024], 16);
  EXPECT_EQ(bmp.back(), 23);
}

TEST_F(ExportTest, ReplacesExistingFilesAndHandlesEmptyRanges) {
  MakeLibrary(10);
  const fs::path out = dir / "out";
  fs::create_directories(out / "Placements");
  WriteFile(out / "000008.bmp", std::vector<uint8_t>(5000, 0xEE));
  WriteFile(out / "Placements/000009.txt", std::vector<uint8_t>(100, 'x'));
  auto r = libedit::ExportRange(wil, out, 8, 9);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(fs::file_size(out / "000008.bmp"), 54u + 1024 + 8);
  EXPECT_EQ(Text(out / "Placements/000009.txt"), "9\r\n18\r\n");
  EXPECT_FALSE(fs::exists(out / "000007.bmp"));

  const fs::path none = dir / "none";
  r = libedit::ExportRange(wil, none, 5, 4);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.exported, 0);
  EXPECT_TRUE(fs::is_directory(none / "Placements"));
}

TEST_F(ExportTest, StopsOnAnErrorNamingTheFileAndKeepsWhatWasWritten) {
  MakeLibrary(4);
  const fs::path out = dir / "out";
  fs::create_directories(out);
  fs::create_directory(out / "000002.bmp");  // a folder where a picture must go
  auto r = libedit::ExportRange(wil, out, 0, 3);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.exported, 2);
  EXPECT_NE(r.error.Text().find("000002.bmp"), std::string::npos) << r.error;
  EXPECT_TRUE(fs::exists(out / "Placements/000001.txt"));

  std::atomic<bool> stop{true};
  r = libedit::ExportRange(wil, dir / "stopped", 0, 3, {}, &stop);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.exported, 0);
}
