#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AutoUnit.h"
#include "LibraryBuilder.h"

namespace {

QImage Black(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ScanBox, WidensTheContentBoxByTheBorder) {
  struct Case {
    const char* name;
    QRect content;  // filled white on black
    const char* border;
    QPoint start, end;
  };
  const Case cases[] = {
      {"one pixel, border 4", {10, 20, 1, 1}, "4", {6, 16}, {16, 25}},
      {"one pixel, border 0", {10, 20, 1, 1}, "0", {10, 20}, {10, 20}},
      {"block 40 x 70", {100, 50, 40, 70}, "4", {96, 46}, {145, 124}},
      {"left edge", {0, 30, 5, 5}, "4", {-4, 26}, {10, 39}},
      {"negative border", {10, 20, 3, 2}, "-2", {10, 20}, {12, 21}},
  };
  for (const Case& c : cases) {
    QImage image = Black(300, 200);
    for (int y = c.content.top(); y <= c.content.bottom(); ++y) {
      for (int x = c.content.left(); x <= c.content.right(); ++x) image.setPixel(x, y, 0xFFFFFFFF);
    }
    TGrobals state;
    ASSERT_TRUE(ScanBox(state, image, c.border, 0)) << c.name;
    EXPECT_EQ(state.StartPoint, c.start) << c.name;
    EXPECT_EQ(state.EndPoint, c.end) << c.name;
    EXPECT_EQ(state.BorderSize, QString(c.border).toInt()) << c.name;
  }
}

TEST(ScanBox, ColoursAndErrors) {
  QImage image(50, 50, QImage::Format_RGB32);
  image.fill(qRgb(0, 128, 0));
  image.setPixel(7, 9, qRgb(0, 255, 0));
  TGrobals state;
  ASSERT_TRUE(ScanBox(state, image, "0", 4));  // "Green" is (0, 128, 0)
  EXPECT_EQ(state.StartPoint, QPoint(7, 9));
  // Typed text that selects no item scans against black: everything is content.
  ASSERT_TRUE(ScanBox(state, image, "0", -1));
  EXPECT_EQ(state.StartPoint, QPoint(0, 0));
  EXPECT_EQ(state.EndPoint, QPoint(49, 49));

  // A border that is no number changes nothing.
  state.StartPoint = {1, 2};
  state.BorderSize = 7;
  EXPECT_EQ(Error([&] { ScanBox(state, image, "abc", 0); }), "'abc' is not a valid integer value");
  // Nor does one whose box would pass the largest whole number.
  EXPECT_NE(Error([&] { ScanBox(state, image, "2147483647", 0); }).find("not a valid border size"),
            std::string::npos);
  EXPECT_NE(Error([&] { ScanBox(state, image, "1073741800", 0); }).find("not a valid border size"),
            std::string::npos);
  EXPECT_EQ(state.StartPoint, QPoint(1, 2));
  EXPECT_EQ(state.BorderSize, 7);

  // Nothing but background: no box.
  EXPECT_FALSE(ScanBox(state, Black(20, 20), "4", 0));
  EXPECT_EQ(state.StartPoint, QPoint(1, 2));
  EXPECT_FALSE(ScanBox(state, QImage(), "4", 0));

  // 8-bit pictures are read through their colour table.
  QImage indexed(10, 10, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 255, 255), qRgb(1, 2, 3)});
  indexed.fill(0);
  indexed.setPixel(3, 4, 1);
  ASSERT_TRUE(ScanBox(state, indexed, "0", 1));  // "White"
  EXPECT_EQ(state.StartPoint, QPoint(3, 4));
}

TEST(CropToBox, CopiesTheBoxAndWhitensWhatLiesOutside) {
  QImage image = Black(20, 10);
  image.setPixel(0, 0, qRgb(9, 9, 9));
  // From (-4, -2) to (6, 3): 10 x 5, four white columns and two white rows first.
  for (auto [a, b] : {std::pair{QPoint(-4, -2), QPoint(6, 3)}, {QPoint(6, 3), QPoint(-4, -2)}}) {
    const QImage out = CropToBox(image, a, b);
    ASSERT_EQ(out.size(), QSize(10, 5));
    EXPECT_EQ(out.pixel(3, 1), 0xFFFFFFFF);
    EXPECT_EQ(out.pixel(4, 1), 0xFFFFFFFF);
    EXPECT_EQ(out.pixel(4, 2), qRgb(9, 9, 9));
    EXPECT_EQ(out.pixel(9, 4), 0xFF000000);
  }
  EXPECT_TRUE(CropToBox(image, {5, 5}, {5, 5}).isNull());  // a click: 0 x 0

  // An 8-bit picture stays 8-bit with its table. Outside is white: the table's own, else
  // white added where the table has room, else the table's colour nearest white.
  QList<QRgb> full(256, qRgb(0, 0, 0));
  full[1] = qRgb(250, 250, 250);
  struct Case {
    QList<QRgb> table;
    QList<QRgb> tableAfter;
    int outside;
  };
  const QList<QRgb> noWhite = {qRgb(0, 0, 0), qRgb(250, 250, 250), qRgb(200, 0, 0)};
  const QList<QRgb> withWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0)};
  for (const Case& c : {Case{noWhite, noWhite + QList<QRgb>{qRgb(255, 255, 255)}, 3},
                        Case{withWhite, withWhite, 1}, Case{full, full, 1}}) {
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable(c.table);
    indexed.fill(2);
    const QImage out = CropToBox(indexed, {2, 2}, {6, 6});
    EXPECT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.colorTable(), c.tableAfter);
    EXPECT_EQ(out.pixelIndex(0, 0), 2);
    EXPECT_EQ(out.pixelIndex(3, 3), c.outside);
    // A box inside the picture adds nothing to the table.
    EXPECT_EQ(CropToBox(indexed, {0, 0}, {2, 2}).colorTable(), c.table);
  }
  // Points so far apart that the box cannot be made are refused, never wrapped.
  EXPECT_NE(Error([&] {
              CropToBox(image, {INT_MIN, 0}, {INT_MAX, 5});
            }).find("cannot be made"),
            std::string::npos);
}

// 8-, 24- and 32-bit bitmaps keep their depth through load, scan, crop and save.
TEST(Files, BitmapsKeepTheirDepth) {
  QTemporaryDir dir;
  struct Case {
    QImage::Format format;
    int depth;
  };
  for (Case c : {Case{QImage::Format_BGR888, 24}, Case{QImage::Format_RGB32, 32},
                 Case{QImage::Format_Indexed8, 8}}) {
    QImage picture(30, 20, c.format);
    if (c.format == QImage::Format_Indexed8) {
      picture.setColorTable({qRgb(0, 0, 0), qRgb(90, 80, 70)});
      picture.fill(0);
      picture.setPixel(12, 7, 1);
    } else {
      picture.fill(Qt::black);
      picture.setPixelColor(12, 7, QColor(90, 80, 70));
    }
    const QString path = dir.path() + "/p.bmp";
    SavePictureAsBmp(picture, path);
    const QImage loaded = LoadPicture(path);
    EXPECT_EQ(loaded.depth(), c.depth);
    EXPECT_EQ(loaded.pixel(12, 7), qRgb(90, 80, 70));
    TGrobals state;
    ASSERT_TRUE(ScanBox(state, loaded, "1", 0)) << c.depth;
    EXPECT_EQ(state.StartPoint, QPoint(11, 6));
    EXPECT_EQ(state.EndPoint, QPoint(15, 9));
    SavePictureAsBmp(CropToBox(loaded, state.StartPoint, state.EndPoint), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(uchar(file.readAll()[28]), c.depth);
    const QImage cropped = LoadPicture(path);
    EXPECT_EQ(cropped.size(), QSize(4, 3));
    EXPECT_EQ(cropped.pixel(1, 1), qRgb(90, 80, 70));
  }
}

// Damaged files are refused and odd ones left alone; every pixel loaded comes from the file.
TEST(Files, DamagedAndOddBitmapsNeverYieldMadeUpPixels) {
  QTemporaryDir dir;
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    QFile f(dir.path() + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return f.fileName();
  };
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
    const QString path = write(name, bytes);
    EXPECT_EQ(Error([&] { LoadPicture(path); }), "Bitmap image is not valid") << name;
  }

  // The jump's skipped pixels are index 0, every time, and the 16-entry table stays.
  const QString jump = write("jump.bmp", rleFile(uint32_t(rle.size())));
  const QImage first = LoadPicture(jump);
  ASSERT_EQ(first.size(), QSize(4, 2));
  EXPECT_EQ(first.colorCount(), 16);
  const uchar* bottom = first.constScanLine(1);
  const uchar* top = first.constScanLine(0);
  EXPECT_EQ(QList<int>({bottom[0], bottom[1], bottom[2], bottom[3]}), QList<int>({5, 5, 0, 0}));
  EXPECT_EQ(QList<int>({top[0], top[1], top[2], top[3]}), QList<int>({0, 0, 0, 7}));
  EXPECT_EQ(LoadPicture(jump), first);

  // Nothing to crop: an empty picture, not an error.
  for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}}) {
    const QString path = write("empty.bmp", fixtures::Bmp({.width = w, .height = h}));
    EXPECT_TRUE(LoadPicture(path).isNull()) << w << " x " << h;
  }
}

TEST(Files, LoadSaveAndListBitmaps) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/";
  for (const char* folder : {"Walk", "cut"}) QDir(root).mkdir(folder);
  TGrobals state;
  state.RootFolder = root;
  const auto exists = CheckFolders(state);
  for (int k = 0; k < kActionFolderCount; ++k) {
    EXPECT_EQ(exists[k], k == 1 || k == 7) << kActionFolders[k].caption;
  }
  EXPECT_EQ(state.ActionFolders[7], root + "cut/");  // "Harvest", found whatever the case
  EXPECT_EQ(state.ActionFolders[10], root + "HitReady/");

  QImage picture = Black(8, 6);
  SavePictureAsBmp(picture, root + "cut/A01.BMP");
  SavePictureAsBmp(picture, root + "cut/b.bmp");
  QFile(root + "cut/notes.txt").open(QIODevice::WriteOnly);
  QDir(root + "cut").mkdir("dir.bmp");
  QStringList captions, names;
  for (const auto& b : ListBitmaps(state.ActionFolders[7]))
    captions << b.caption, names << b.fileName;
  captions.sort();
  names.sort();
  EXPECT_EQ(captions, QStringList({"a01.bmp", "b.bmp", "dir.bmp"}));
  EXPECT_EQ(names, QStringList({"A01.BMP", "b.bmp", "dir.bmp"}));
  EXPECT_TRUE(ListBitmaps(root + "none/").isEmpty());

  // Saved as BMP whatever the name says, and read back.
  SavePictureAsBmp(picture, root + "x.png");
  EXPECT_TRUE(QFile(root + "x.png").open(QIODevice::ReadOnly));
  QFile png(root + "x.png");
  png.open(QIODevice::ReadOnly);
  EXPECT_EQ(png.read(2), QByteArray("BM"));
  EXPECT_EQ(LoadPicture(root + "cut/A01.BMP").size(), QSize(8, 6));
  EXPECT_FALSE(QDir(root).entryList().join(",").contains("~"));  // no temporary left

  QFile bad(root + "bad.bmp");
  bad.open(QIODevice::WriteOnly);
  bad.write("BMxxxx");
  bad.close();
  EXPECT_EQ(Error([&] { LoadPicture(root + "bad.bmp"); }), "Bitmap image is not valid");
  EXPECT_EQ(Error([&] { LoadPicture(root + "x.gif"); }), "Unknown picture file extension (.gif)");
  EXPECT_EQ(Error([&] { SavePictureAsBmp(QImage(), root + "e.bmp"); }),
            "An empty (0 x 0) picture cannot be saved");
  EXPECT_EQ(Error([] { StrToInt("12x"); }), "'12x' is not a valid integer value");
  EXPECT_EQ(StrToInt(" 42 "), 42);
}
