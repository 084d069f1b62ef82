// Entries exported as PNG, read back by Qt's PNG reader and by the picture imports.
#include <gtest/gtest.h>

#include <QImage>

#include "ByteIO.h"
#include "ExportRange.h"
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
  }
}

}  // namespace
