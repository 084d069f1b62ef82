#include <gtest/gtest.h>

#include <QGuiApplication>

#include "DIBImage.h"
#include "LibraryBuilder.h"
#include "PathText.h"
#include "PictureFile.h"
#include "TempDir.h"
#include "WilPainter.h"

using namespace imagelib;
using namespace fixtures;

namespace {

constexpr QRgb kBackground = 0xFF203040;

// A library whose entries are filled with palette index 5 except where a test puts 0 (black).
class PainterTest : public TempDirTest {
 protected:
  // Windows removes no folder that holds an open file.
  void TearDown() override {
    wil.Close();
    TempDirTest::TearDown();
  }
  void Library(std::vector<RawEntry> entries) {
    WriteRawLibrary(dir / "p.wil", {.entries = std::move(entries)});
    wil.FileName = filesafe::PathText(dir / "p.wil");
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
  }
  static RawEntry Filled(int16_t w, int16_t h, uint8_t index = 5) {
    return {w, h, 0, 0, std::vector<uint8_t>(size_t(w) * h, index)};
  }
  QImage Canvas(int w = 200, int h = 200) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
  }
  // Width and height of the area whose pixels differ from the background.
  static QSize Painted(const QImage& image) {
    int w = 0, h = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != kBackground) {
          w = std::max(w, x + 1);
          h = std::max(h, y + 1);
        }
      }
    }
    return {w, h};
  }
  TWIL wil;
  const QRgb colour5 = qRgb(5, 250, 2);  // palette entry 5 of the test palette
};

}  // namespace

TEST_F(PainterTest, DrawInRectSqueezesOnlyWhereTheEntryIsLarger) {
  Library({Filled(100, 50), Filled(20, 10)});
  QImage canvas = Canvas();
  {
    QPainter p(&canvas);
    DrawInRect(wil, p, QRect(0, 0, 64, 64), 0);
  }
  EXPECT_EQ(Painted(canvas), QSize(64, 50));
  EXPECT_EQ(canvas.pixel(63, 49), colour5);

  QImage small = Canvas();
  {
    QPainter p(&small);
    DrawInRect(wil, p, QRect(10, 10, 64, 64), 1);
  }
  EXPECT_EQ(Painted(small), QSize(30, 20));
}

TEST_F(PainterTest, BlackIsTransparent) {
  RawEntry e = Filled(4, 1);
  e.pixels[1] = 0;
  Library({e});
  QImage canvas = Canvas();
  {
    QPainter p(&canvas);
    DrawInRect(wil, p, QRect(0, 0, 64, 64), 0);
  }
  EXPECT_EQ(canvas.pixel(0, 0), colour5);
  EXPECT_EQ(canvas.pixel(1, 0), kBackground);
}

TEST_F(PainterTest, DrawScaledRoundsHalvesToEvenAndDrawsAFocusRectangle) {
  struct Case {
    int16_t side;
    double scale;
    int expected;
  };
  for (Case c : {Case{3, 0.5, 2}, Case{5, 0.5, 2}, Case{7, 0.5, 4}, Case{200, 2.0, 400},
                 Case{3, 0.1, 1}}) {  // shrunk below a pixel, one stays
    Library({Filled(c.side, c.side)});
    QImage canvas = Canvas(500, 500);
    {
      QPainter p(&canvas);
      DrawScaled(wil, p, 0, 0, 0, c.scale, true);
    }
    EXPECT_EQ(Painted(canvas), QSize(c.expected, c.expected)) << c.side << " x " << c.scale;
    wil.Close();
  }
  // With no picture pixels drawn (all black), only the inverted focus frame shows.
  Library({Filled(10, 10, 0)});
  QImage canvas = Canvas();
  {
    QPainter p(&canvas);
    DrawScaled(wil, p, 5, 5, 0, 1.0, true);
  }
  EXPECT_EQ(canvas.pixel(5, 5), kBackground ^ 0x00FFFFFF);
  EXPECT_EQ(canvas.pixel(9, 9), kBackground);
}

TEST_F(PainterTest, AZoomedEntryIsDrawnOnlyWhereThePainterShowsIt) {
  RawEntry e = Filled(100, 60);
  for (size_t i = 0; i < e.pixels.size(); ++i) e.pixels[i] = uint8_t(1 + (i * 37) % 250);
  Library({e});
  QImage whole = Canvas(820, 500);
  {
    QPainter p(&whole);
    DrawScaled(wil, p, 1, 1, 0, 8.0, true);
  }
  // Each entry pixel is an 8 x 8 block.
  EXPECT_EQ(whole.pixel(1 + 8 * 40, 1 + 8 * 20), whole.pixel(1 + 8 * 40 + 7, 1 + 8 * 20 + 7));
  EXPECT_NE(whole.pixel(1 + 8 * 40, 1 + 8 * 20), whole.pixel(1 + 8 * 41, 1 + 8 * 20));

  // A window onto the surface, as a scrolled preview paints it: the same pixels.
  for (QRect window : {QRect(333, 217, 61, 43), QRect(0, 0, 30, 30), QRect(790, 470, 30, 30)}) {
    QImage part = Canvas(window.width(), window.height());
    {
      QPainter p(&part);
      p.translate(-window.topLeft());
      p.setClipRect(window);
      DrawScaled(wil, p, 1, 1, 0, 8.0, true);
    }
    EXPECT_EQ(part, whole.copy(window)) << window.x() << "," << window.y();
  }
}

TEST_F(PainterTest, TransparentColourFollowsTheFlag) {
  // Palette: entry 0 black; make entry 7 pure red.
  RawLibrary lib{.entries = {{3, 1, 0, 0, {0, 7, 5}}}};
  lib.palette[4 * 7] = 0, lib.palette[4 * 7 + 1] = 0, lib.palette[4 * 7 + 2] = 255;
  WriteRawLibrary(dir / "r.wil", lib);
  wil.FileName = (dir / "r.wil").string();
  wil.Open();
  for (bool transparent : {true, false}) {
    QImage canvas = Canvas();
    {
      QPainter p(&canvas);
      DrawScaled(wil, p, 10, 10, 0, 1.0, transparent);
    }
    EXPECT_EQ(
        canvas.pixel(10, 10) == kBackground || canvas.pixel(10, 10) == (kBackground ^ 0xFFFFFF),
        transparent);
    EXPECT_EQ(
        canvas.pixel(11, 10) == (kBackground ^ 0xFFFFFF) || canvas.pixel(11, 10) == kBackground,
        !transparent);
    EXPECT_EQ(canvas.pixel(12, 10), colour5);
  }
}

TEST_F(PainterTest, OtherLoadModesDrawNothing) {
  Library({Filled(10, 10)});
  wil.LibType = ltLoadMemory;
  QImage canvas = Canvas();
  {
    QPainter p(&canvas);
    DrawInRect(wil, p, QRect(0, 0, 64, 64), 0);
    DrawScaled(wil, p, 0, 0, 0, 1.0, true);
  }
  EXPECT_EQ(Painted(canvas), QSize(0, 0));
}

TEST(DIBImage, ConvertsEveryDepthBothWays) {
  QImage source(3, 2, QImage::Format_RGB32);
  source.fill(qRgb(10, 20, 30));
  source.setPixel(2, 1, qRgb(200, 100, 0));
  TDIB dib = FromQImage(source);
  EXPECT_EQ(dib.BitDepth(), 32);
  EXPECT_EQ(dib.PixelColor(2, 1), (RGB{200, 100, 0}));
  for (int depth : {8, 16, 24, 32}) {
    TDIB d = dib;
    if (depth == 16) d.SetChannelMasks(kMasks565);
    d.SetBitDepth(depth);
    const QImage back = ToQImage(d);
    const RGB c = d.PixelColor(2, 1);
    EXPECT_EQ(back.pixel(2, 1), qRgb(c.r, c.g, c.b)) << depth;
  }
  EXPECT_TRUE(ToQImage(TDIB()).isNull());
}

TEST_F(PainterTest, PictureFilesAreReadByTheirExtension) {
  // Half transparent, half opaque red: transparency becomes black, as every import draws.
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(qRgba(255, 0, 0, 255));
  for (int x = 0; x < 4; ++x) image.setPixel(x, 1, qRgba(255, 0, 0, 0));
  for (const char* kind : {"png", "ico"}) {  // Qt writes no GIF; it reads them alike
    const fs::path file = dir / (std::string("p.") + kind);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), kind)) << kind;
    const TDIB picture = LoadPictureFile(file);
    ASSERT_EQ(picture.Width(), 4) << kind;
    EXPECT_EQ(picture.PixelColor(0, 0), (RGB{255, 0, 0})) << kind;
    EXPECT_EQ(picture.PixelColor(0, 1), (RGB{0, 0, 0})) << kind;
  }
  const fs::path jpeg = dir / "p.JPG";
  ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32)
                  .save(QString::fromStdString(jpeg.string()), "jpeg"));
  EXPECT_EQ(LoadPictureFile(jpeg).Height(), 2);

  // Our own reader for bitmaps; what cannot be read is refused, naming the file.
  WriteFile(dir / "b.bmp", Bmp({.width = 3,
                                .height = 1,
                                .depth = 24,
                                .pixels = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}}));
  EXPECT_EQ(LoadPictureFile(dir / "b.bmp").PixelColor(2, 0), (RGB{255, 0, 0}));
  for (const char* name : {"m.emf", "m.wmf", "x.tga", "bad.png"}) {
    WriteFile(dir / name, {1, 2, 3});
    try {
      LoadPictureFile(dir / name);
      ADD_FAILURE() << name << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

int main(int argc, char** argv) {
  // These tests paint on images only; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
