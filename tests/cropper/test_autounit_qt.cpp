// The window's side of the cropper's core: Qt's pictures go to the core and come back whole.
#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "AutoUnit.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

QImage Filled(QImage::Format format, QRgb colour) {
  QImage image(5, 3, format);
  image.fill(colour);
  image.setPixel(1, 2, qRgba(10, 20, 30, 0x80));
  return image;
}

}  // namespace

TEST(AutoUnitQt, PicturesGoToTheCoreAndBackWhole) {
  QImage indexed(5, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(1, 2, 3), qRgb(200, 100, 50)});
  indexed.fill(1);
  indexed.setPixel(4, 0, 2);
  struct Case {
    QImage image;
    int depth;
  };
  for (const Case& c : {Case{indexed, 8}, Case{Filled(QImage::Format_BGR888, qRgb(7, 8, 9)), 24},
                        Case{Filled(QImage::Format_RGB32, qRgb(7, 8, 9)), 32},
                        Case{Filled(QImage::Format_ARGB32, qRgba(7, 8, 9, 0x40)), 32}}) {
    const crop::TPicture picture = ToPicture(c.image);
    EXPECT_EQ(picture.dib.BitDepth(), c.depth) << c.image.format();
    const QImage back =
        ToQImage(picture, c.image.format() == QImage::Format_ARGB32 ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    EXPECT_EQ(back.format(), c.image.format());
    EXPECT_EQ(back, c.image) << c.image.format();
    // A crop keeps the format, and the transparency of what it copies.
    const QImage cropped = CropToBox(c.image, {1, 1}, {7, 3});
    EXPECT_EQ(cropped.format(), c.image.format());
    EXPECT_EQ(cropped.pixel(0, 1), c.image.pixel(1, 2));
    EXPECT_EQ(cropped.pixel(5, 0), qRgb(255, 255, 255));  // outside: white
  }
  // The table keeps its size into the file.
  EXPECT_EQ(BmpBytes(indexed)[46], 3);
  // Fewer bits become 8 with their table; other formats 32.
  QImage mono(9, 2, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.fill(0);
  mono.setPixel(8, 1, 1);
  const crop::TPicture fromMono = ToPicture(mono);
  EXPECT_EQ(fromMono.dib.BitDepth(), 8);
  EXPECT_EQ(fromMono.colours, 2);
  EXPECT_EQ(fromMono.dib.ScanLine(1)[8], 1);
  EXPECT_EQ(ToPicture(Filled(QImage::Format_RGB16, qRgb(0, 0, 0))).dib.BitDepth(), 32);
  EXPECT_TRUE(ToPicture(QImage()).Empty());
}

// The core's refusals reach the window as its errors, with their arguments in place.
TEST(AutoUnitQt, RefusalsBecomeTheWindowsErrors) {
  try {
    StrToInt("x1");
    FAIL();
  } catch (const ECropperError& e) {
    EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
  }
  // With the system's own words for a folder that is not there.
#ifdef _WIN32
  const std::string missing = std::system_category().message(ERROR_PATH_NOT_FOUND);
#else
  const std::string missing = "No such file or directory";
#endif
  try {
    LoadPicture("/nonexistent/a.bmp");
    FAIL();
  } catch (const ECropperError& e) {
    EXPECT_EQ(e.what(), "Cannot open file \"/nonexistent/a.bmp\". " + missing);
  }
}
