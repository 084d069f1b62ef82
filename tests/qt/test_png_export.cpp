// Entries exported as PNG, read back by Qt's PNG reader and by the picture imports.
#include <gtest/gtest.h>

#include <QImage>

#include "ByteIO.h"
#include "ExportRange.h"
#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "PictureFile.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

class PngExportTest : public TempDirTest {};

TEST_F(PngExportTest, EntriesReadBackWithBlackTransparentAndTheirOffsets) {
  // 8-bit entries on a palette (index 0 black) and 16-bit ones; 5-pixel rows, an empty entry.
  struct Case {
    int32_t colors;
    int bpp;
  };
  for (const Case c : {Case{256, 1}, Case{0x10000, 2}}) {
    SCOPED_TRACE(c.colors);
    RawEntry e{5, 3, -4, 9, {}};
    for (int i = 0; i < 15; ++i) {
      const uint16_t v = i % 4 == 0 ? 0 : uint16_t(c.bpp == 1 ? 20 + i : 0x1111 * (i % 3 + 1) + i);
      e.pixels.push_back(uint8_t(v));
      if (c.bpp == 2) e.pixels.push_back(uint8_t(v >> 8));
    }
    const fs::path lib = dir / ("p" + std::to_string(c.bpp) + ".wil");
    WriteRawLibrary(lib, {.colorCount = c.colors, .entries = {e, {0, 0, 2, 3, {}}}});
    TWIL wil;
    wil.FileName = lib.string();
    wil.Open();
    const fs::path out = dir / ("out" + std::to_string(c.bpp));
    const libedit::ExportResult r =
        libedit::ExportRange(wil, out, 0, 1, {}, nullptr, libedit::ExportFormat::Png);
    ASSERT_TRUE(r.ok) << r.error.Text();
    EXPECT_EQ(r.exported, 2);

    const TDIB& entry = wil.DecodeEntry(0);
    QImage png(QString::fromStdString((out / "000000.png").string()), "PNG");
    ASSERT_EQ(png.width(), 5);
    ASSERT_EQ(png.height(), 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const RGB want = entry.PixelColor(x, y);
        const QRgb got = png.pixel(x, y);
        const bool black = want.r == 0 && want.g == 0 && want.b == 0;
        EXPECT_EQ(qAlpha(got), black ? 0 : 255) << x << "," << y;
        if (!black) {
          EXPECT_EQ(qRed(got), want.r);
          EXPECT_EQ(qGreen(got), want.g);
          EXPECT_EQ(qBlue(got), want.b);
        }
      }
    }
    std::vector<uint8_t> placements = ReadFile(out / "Placements" / "000000.txt");
    EXPECT_EQ(std::string(placements.begin(), placements.end()), "-4\r\n9\r\n");
    // The empty entry is one transparent pixel, which an import takes as empty.
    const QImage blank(QString::fromStdString((out / "000001.png").string()), "PNG");
    EXPECT_EQ(blank.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(blank.pixel(0, 0)), 0);

    // Imported back into the library, the entry decodes as it was.
    const TDIB picture = LoadPictureFile(out / "000000.png");
    ASSERT_TRUE(wil.ReplacePicture(0, picture));
    wil.Close();
    wil.Open();
    const TDIB& back = wil.DecodeEntry(0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(back.PixelColor(x, y), entry.PixelColor(x, y));

    // The folder imports back as a range with its offsets: added at the end, and as pictures
    // over entries of their numbers.
    wil.Close();
    wil.Open();
    const libedit::ImportResult added =
        libedit::ImportPicturesWithOffsets(wil, out, libedit::ImportMethod::AddToEnd, 0, 0,
                                           std::nullopt, {}, nullptr, ReadPictureWithQt);
    ASSERT_TRUE(added.ok) << added.error.Text();
    EXPECT_EQ(added.entries, 2);
    ASSERT_EQ(wil.ImageCount, 4);
    const TDIB& again = wil.DecodeEntry(2);
    EXPECT_EQ(wil.px, -4);
    EXPECT_EQ(wil.py, 9);
    // (A range import pads rows as it pads every bitmap's, with black.)
    ASSERT_GE(again.Width(), 5);
    ASSERT_EQ(again.Height(), 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < again.Width(); ++x) {
        EXPECT_EQ(again.PixelColor(x, y), x < 5 ? entry.PixelColor(x, y) : RGB{}) << x << "," << y;
      }
    }
    const libedit::ImportResult over =
        libedit::ImportPicturesOnly(wil, out, 0, 1, {}, nullptr, ReadPictureWithQt);
    ASSERT_TRUE(over.ok) << over.error.Text();
    EXPECT_TRUE(over.unreadable.empty());
    // Without a reader of PNG, the folder holds no pictures.
    EXPECT_FALSE(libedit::ImportPicturesOnly(wil, out, 0, 1).ok);
  }
}

}  // namespace
