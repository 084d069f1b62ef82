#include <gtest/gtest.h>

#include <cstring>

#include "ByteIO.h"
#include "DIB.h"
#include "LibraryBuilder.h"

using namespace imagelib;
using fixtures::Bmp;
using fixtures::BmpSpec;

namespace {

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TDIB Picture(int w, int h, int depth, ChannelMasks masks = kMasks888) {
  TDIB d;
  d.SetChannelMasks(masks);
  d.Resize(w, h, depth);
  return d;
}

}  // namespace

TEST(DIB, RowLengthsAreFourByteAligned) {
  struct Case {
    int width, depth, rowLength;
  };
  for (Case c : {Case{3, 8, 4}, Case{3, 24, 12}, Case{5, 16, 12}, Case{9, 1, 4}, Case{33, 1, 8},
                 Case{7, 4, 4}, Case{1, 32, 4}}) {
    TDIB d = Picture(c.width, 2, c.depth);
    EXPECT_EQ(d.RowLength(), c.rowLength) << c.width << " x " << c.depth;
    EXPECT_EQ(d.ImageSize(), size_t(c.rowLength) * 2);
  }
}

TEST(DIB, SizeSettersOnEmptyAndNonPositive) {
  TDIB d;
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(d.ImageSize(), 0u);
  d.SetWidth(10);
  EXPECT_EQ(d.Width(), 10);
  EXPECT_EQ(d.Height(), 1);
  EXPECT_EQ(d.BitDepth(), 8);

  TDIB e;
  e.SetBitDepth(24);
  EXPECT_EQ(e.Width(), 1);
  EXPECT_EQ(e.Height(), 1);
  EXPECT_EQ(e.BitDepth(), 24);

  d.SetHeight(0);
  EXPECT_TRUE(d.Empty());
}

TEST(DIB, ScanLineCountsFromTheTop) {
  TDIB d = Picture(4, 3, 8);
  EXPECT_EQ(d.ScanLine(0), d.PixelBuffer() + 2 * 4);
  EXPECT_EQ(d.ScanLine(2), d.PixelBuffer());
  EXPECT_EQ(ErrorOf([&] { d.ScanLine(3); }), "Index of the scanning line exceeded the range. (3)");
  EXPECT_EQ(ErrorOf([&] { d.ScanLine(-1); }),
            "Index of the scanning line exceeded the range. (-1)");
}

TEST(DIB, FormatErrors) {
  EXPECT_EQ(ErrorOf([] { Picture(2, 2, 7); }), "Bitcount in invalid (7)");
  EXPECT_EQ(ErrorOf([] { Picture(2, 2, 24, kMasks565); }), "PixelFormat in invalid");
  EXPECT_EQ(ErrorOf([] { Picture(2, 2, 32, kMasks555); }), "PixelFormat in invalid");
  EXPECT_EQ(ErrorOf([] { Picture(2, 2, 16, kMasks565); }), "");
  EXPECT_EQ(ErrorOf([] { Picture(2, 2, 8, kMasks565); }), "");  // depth 8 takes any masks
  EXPECT_EQ(ErrorOf([] { Picture(100000, 100000, 32); }), "DIB cannot be made");

  // A failed resize keeps the old image.
  TDIB d = Picture(3, 3, 8);
  d.PixelBuffer()[0] = 42;
  EXPECT_THROW(d.Resize(5, 5, 7), EDIBError);
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(d.PixelBuffer()[0], 42);
}

TEST(DIB, MaskPackingAndUnpacking) {
  EXPECT_EQ(UnpackRGB(kMasks565, 0xFFFF), (RGB{255, 255, 255}));
  EXPECT_EQ(UnpackRGB(kMasks555, 0x7C00), (RGB{255, 0, 0}));
  // Channels of any width are scaled to 8 bits: value x 255 / max, rounded.
  struct Case {
    ChannelMasks masks;
    uint32_t pixel;
    RGB rgb;
  };
  for (Case c : {Case{kMasks565, (16u << 11) | (32u << 5) | 1, {132, 130, 8}},
                 Case{kMasks555, (15u << 10) | (17u << 5) | 30, {123, 140, 247}},
                 Case{{0x80000000, 0x0F0F0000, 0x3}, 0x85050002, {255, 85, 170}}}) {  // gaps
    EXPECT_EQ(UnpackRGB(c.masks, c.pixel), c.rgb) << std::hex << c.pixel;
  }
  EXPECT_EQ(PackRGB(kMasks565, {255, 255, 255}), 0xFFFFu);
  EXPECT_EQ(PackRGB(kMasks565, {0x80, 0x40, 0x08}), (0x10u << 11) | (0x10u << 5) | 0x01u);
  EXPECT_EQ(PackRGB(kMasks555, {0, 255, 0}), 0x03E0u);
  EXPECT_EQ(PackRGB(kMasks888, {1, 2, 3}), 0x010203u);
}

TEST(DIB, CopyOnWrite) {
  TDIB a = Picture(4, 4, 8);
  a.PixelBuffer()[0] = 7;
  TDIB b = a;
  EXPECT_TRUE(b.SharesImageWith(a));
  b.PixelBuffer()[0] = 9;
  EXPECT_FALSE(b.SharesImageWith(a));
  EXPECT_EQ(a.PixelBuffer()[0], 7);
  EXPECT_EQ(b.PixelBuffer()[0], 9);

  TDIB c = a;
  c.ApplyColorTable();  // the same table: no copy
  EXPECT_TRUE(c.SharesImageWith(a));
  c.ColorTableRef()[5] = {1, 2, 3, 0};
  c.ApplyColorTable();
  EXPECT_FALSE(c.SharesImageWith(a));
  EXPECT_EQ(a.ImageColorTable()[5], (RGBQuad{5, 5, 5, 0}));
  EXPECT_EQ(c.ImageColorTable()[5], (RGBQuad{1, 2, 3, 0}));
}

TEST(DIB, SetBitDepthConversions) {
  // Indices up to a larger palette depth are copied.
  TDIB one = Picture(9, 1, 1);
  one.ScanLine(0)[0] = 0x80;  // pixel 0 set
  one.SetBitDepth(8);
  EXPECT_EQ(one.ScanLine(0)[0], 1);
  EXPECT_EQ(one.ScanLine(0)[1], 0);

  // Palette to true colour goes through the table.
  TDIB p = Picture(2, 1, 8);
  p.ColorTableRef()[3] = {10, 20, 30, 0};
  p.ApplyColorTable();
  p.ScanLine(0)[1] = 3;
  TDIB t = p;
  t.SetBitDepth(24);
  EXPECT_EQ(t.PixelColor(1, 0), (RGB{30, 20, 10}));
  EXPECT_EQ(t.ScanLine(0)[3], 10);  // stored blue, green, red

  // True colour to 16 bits packs with the new masks.
  t.SetChannelMasks(kMasks565);
  t.SetBitDepth(16);
  EXPECT_EQ(filesafe::LoadU16(t.ScanLine(0) + 2), PackRGB(kMasks565, {30, 20, 10}));

  // Down to 8 bits: the container's own table, nearest colour.
  TDIB rgb = Picture(2, 1, 24);
  uint8_t* row = rgb.ScanLine(0);
  row[0] = 0, row[1] = 0, row[2] = 250;      // nearly red
  row[3] = 255, row[4] = 255, row[5] = 255;  // white
  rgb.SetBitDepth(8);
  EXPECT_EQ(rgb.PixelColor(0, 0), (RGB{255, 0, 0}));
  EXPECT_EQ(rgb.PixelColor(1, 0), (RGB{255, 255, 255}));
  rgb.SetBitDepth(1);
  EXPECT_EQ(rgb.PixelColor(0, 0), (RGB{0, 0, 0}));
  EXPECT_EQ(rgb.PixelColor(1, 0), (RGB{255, 255, 255}));
}

TEST(DIB, BmpRoundTripEveryDepth) {
  for (int depth : {1, 4, 8, 16, 24, 32}) {
    TDIB d = Picture(5, 3, depth, depth == 16 ? kMasks565 : kMasks888);
    for (size_t i = 0; i < d.ImageSize(); ++i) d.PixelBuffer()[i] = uint8_t(i * 37 + 1);
    const auto bytes = d.SaveToBytes();
    const size_t header =
        40 + (depth == 16 || depth == 32 ? 12 : 0) + (depth <= 8 ? 4u << depth : 0);
    ASSERT_EQ(bytes.size(), 14 + header + d.ImageSize()) << depth;
    EXPECT_EQ(filesafe::LoadU32(bytes.data() + 2), bytes.size());
    EXPECT_EQ(filesafe::LoadU32(bytes.data() + 10), 14 + header);

    TDIB back;
    back.LoadFromBytes(bytes);
    EXPECT_EQ(back.BitDepth(), depth);
    EXPECT_EQ(back.ImageMasks(), d.ImageMasks());
    ASSERT_EQ(back.ImageSize(), d.ImageSize());
    EXPECT_EQ(std::memcmp(back.PixelBuffer(), d.PixelBuffer(), d.ImageSize()), 0) << depth;
    if (depth <= 8) {
      EXPECT_EQ(back.ImageColorTable()[1], d.ImageColorTable()[1]);
    }

    TDIB clip;
    clip.LoadFromClipboardFormat(d.SaveToClipboardFormat());
    EXPECT_EQ(std::memcmp(clip.PixelBuffer(), d.PixelBuffer(), d.ImageSize()), 0);
  }
}

TEST(DIB, ReadsTopDownFilesIntoTheSameBuffer) {
  std::vector<uint8_t> bottomUp = {1, 2, 3, 0, 4, 5, 6, 0};  // 3 x 2, 8-bit
  std::vector<uint8_t> topDown = {4, 5, 6, 0, 1, 2, 3, 0};
  TDIB a, b;
  a.LoadFromBytes(Bmp({.width = 3, .height = 2, .depth = 8, .pixels = bottomUp}));
  b.LoadFromBytes(Bmp({.width = 3, .height = -2, .depth = 8, .pixels = topDown}));
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(std::memcmp(a.PixelBuffer(), b.PixelBuffer(), 8), 0);
  EXPECT_EQ(b.ScanLine(0)[0], 4);
}

TEST(DIB, ReadsMasksByHeaderKind) {
  const std::vector<uint8_t> px = {0xFF, 0xFF, 0, 0};
  TDIB plain, fields, v4, v5;
  plain.LoadFromBytes(Bmp({.width = 1, .height = 1, .depth = 16, .pixels = px}));
  EXPECT_EQ(plain.ImageMasks(), kMasks555);
  fields.LoadFromBytes(Bmp({.width = 1,
                            .height = 1,
                            .depth = 16,
                            .compression = 3,
                            .masks = {0xF800, 0x07E0, 0x001F},
                            .pixels = px}));
  EXPECT_EQ(fields.ImageMasks(), kMasks565);
  EXPECT_EQ(fields.Compression(), uint32_t(biBitfields));
  for (uint32_t headerSize : {108u, 124u}) {
    TDIB d;
    d.LoadFromBytes(Bmp({.width = 1,
                         .height = 1,
                         .depth = 16,
                         .headerSize = headerSize,
                         .compression = 3,
                         .masks = {0xF800, 0x07E0, 0x001F},
                         .pixels = px}));
    EXPECT_EQ(d.ImageMasks(), kMasks565) << headerSize;
    EXPECT_EQ(d.PixelColor(0, 0), (RGB{255, 255, 255}));
  }
  // A version-5 header with a palette, as today's painting tools write 8-bit files.
  TDIB pal;
  pal.LoadFromBytes(Bmp({.width = 2,
                         .height = 1,
                         .depth = 8,
                         .headerSize = 124,
                         .usedColors = 2,
                         .colors = {{{1, 2, 3}}, {{40, 50, 60}}},
                         .pixels = {1, 0, 0, 0}}));
  EXPECT_EQ(pal.PixelColor(0, 0), (RGB{60, 50, 40}));
}

TEST(DIB, ReadsAnyBitfieldsMasksByScalingEachChannel) {
  struct Case {
    uint16_t depth;
    uint32_t headerSize;
    std::array<uint32_t, 3> masks;
    uint32_t pixel;
    RGB colour;
  };
  const Case cases[] = {
      {32, 40, {0x3FF00000, 0xFFC00, 0x3FF}, 0x3FF80002, {255, 128, 0}},          // 10-10-10
      {32, 124, {0xFF000000, 0xFF0000, 0xFF00}, 0x11223344, {0x11, 0x22, 0x33}},  // RGBA
      {32, 108, {0xFF, 0xFF00, 0xFF0000}, 0x332211, {0x11, 0x22, 0x33}},  // blue, green, red
      {32, 40, {0xFF0000, 0xFF00, 0}, 0x123456, {0x12, 0x34, 0}},         // no blue
      {16, 40, {0xF00, 0xF0, 0xF}, 0x8F1, {136, 255, 17}},                // 4-4-4
  };
  for (const Case& c : cases) {
    const ChannelMasks masks{c.masks[0], c.masks[1], c.masks[2]};
    // Two pixels: the case's, then every bit set.
    std::vector<uint8_t> px(c.depth / 4);
    if (c.depth == 32) {
      filesafe::StoreU32(px.data(), c.pixel);
      filesafe::StoreU32(px.data() + 4, 0xFFFFFFFF);
    } else {
      filesafe::StoreU16(px.data(), uint16_t(c.pixel));
      filesafe::StoreU16(px.data() + 2, 0xFFFF);
    }
    auto file = Bmp({.width = 2,
                     .height = 1,
                     .depth = c.depth,
                     .headerSize = c.headerSize,
                     .compression = 3,
                     .masks = c.masks,
                     .pixels = px});
    if (c.headerSize == 124) filesafe::StoreU32(file.data() + 14 + 52, 0xFF);  // an alpha mask
    TDIB d;
    ASSERT_EQ(ErrorOf([&] { d.LoadFromBytes(file); }), "") << std::hex << masks.red;
    EXPECT_EQ(d.BitDepth(), c.depth);
    // 32-bit pictures are held as 8-8-8; 16-bit ones keep their masks.
    EXPECT_EQ(d.ImageMasks(), c.depth == 32 ? kMasks888 : masks);
    EXPECT_EQ(d.PixelColor(0, 0), c.colour) << std::hex << masks.red;
    const RGB full{uint8_t(masks.red ? 255 : 0), uint8_t(masks.green ? 255 : 0),
                   uint8_t(masks.blue ? 255 : 0)};
    EXPECT_EQ(d.PixelColor(1, 0), full) << std::hex << masks.red;
  }
}

TEST(DIB, ReadsCoreHeaderAndUsedColourCounts) {
  TDIB core;
  core.LoadFromBytes(Bmp({.width = 2,
                          .height = 1,
                          .depth = 1,
                          .headerSize = 12,
                          .colors = {{{0, 0, 0}}, {{9, 8, 7}}},
                          .pixels = {0x40, 0, 0, 0}}));
  EXPECT_EQ(core.Width(), 2);
  EXPECT_EQ(core.PixelColor(1, 0), (RGB{7, 8, 9}));

  // Three used colours: the pixels start right after the third entry.
  TDIB used;
  used.LoadFromBytes(Bmp({.width = 1,
                          .height = 1,
                          .depth = 8,
                          .usedColors = 3,
                          .colors = {{{0, 0, 0}}, {{0, 0, 0}}, {{5, 6, 7}}},
                          .pixels = {2, 0, 0, 0}}));
  EXPECT_EQ(used.PixelColor(0, 0), (RGB{7, 6, 5}));
}

TEST(DIB, RunLengthPicturesExpandOnFirstUse) {
  // RLE8, 4 x 3: a run, an absolute run, end of line, a delta, end of picture.
  std::vector<uint8_t> rle8 = {3, 7, 0, 0,        // row 0: 7 7 7
                               0, 3, 1, 2, 3, 0,  // row 1: absolute 1 2 3 (padded)
                               0, 0,              // end of row 1
                               0, 2, 1, 0, 2, 9,  // delta (+1, 0), then 9 9
                               0, 1};
  TDIB d;
  d.LoadFromBytes(Bmp({.width = 4, .height = 3, .depth = 8, .compression = 1, .pixels = rle8}));
  EXPECT_EQ(d.Compression(), uint32_t(biRLE8));
  const uint8_t* p = d.PixelBuffer();
  const uint8_t expected[12] = {7, 7, 7, 0, 1, 2, 3, 0, 0, 9, 9, 0};
  EXPECT_EQ(std::memcmp(p, expected, 12), 0);

  // RLE4, 5 x 1: a run of alternating nibbles, then an absolute run of 3 cut at the width.
  TDIB f;
  f.LoadFromBytes(Bmp({.width = 5,
                       .height = 1,
                       .depth = 4,
                       .compression = 2,
                       .pixels = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}}));
  const uint8_t expected4[4] = {0x12, 0x13, 0x40, 0};
  EXPECT_EQ(std::memcmp(f.PixelBuffer(), expected4, 4), 0);

  // A few bytes may claim a picture far wider than their runs reach (found by fuzzing):
  // the picture is made at its size and filled as far as the runs go.
  TDIB wide;
  wide.LoadFromBytes(Bmp({.width = 2752517,
                          .height = 9,
                          .depth = 4,
                          .compression = 2,
                          .pixels = {80, 0x01, 0, 0, 0, 1}}));
  ASSERT_EQ(wide.Width(), 2752517);
  EXPECT_EQ(wide.PixelBuffer()[0], 0x01);
  EXPECT_EQ(wide.PixelBuffer()[39], 0x01);
  EXPECT_EQ(wide.PixelBuffer()[40], 0);
  EXPECT_EQ(wide.PixelBuffer()[wide.ImageSize() - 1], 0);

  // Runs past the width or height are dropped, never written outside.
  TDIB g;
  g.LoadFromBytes(Bmp({.width = 2,
                       .height = 1,
                       .depth = 8,
                       .compression = 1,
                       .pixels = {255, 1, 0, 0, 255, 2, 0, 1}}));
  EXPECT_EQ(g.PixelBuffer()[0], 1);
  EXPECT_EQ(g.PixelBuffer()[2], 0);
}

TEST(DIB, RefusedFiles) {
  auto good = Bmp({.width = 2, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(16, 1)});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
  };
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto headerOnly = good;
  headerOnly.resize(20);
  std::vector<Case> cases = {
      {"not BM", {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, "DIB is invalid"},
      {"short file header", {'B', 'M', 0, 0}, "DIB is invalid"},
      {"short info size", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}, "DIB is invalid"},
      {"header size 64", Bmp({.headerSize = 64, .pixels = {0, 0, 0, 0}}), "DIB is invalid"},
      {"jpeg", Bmp({.compression = 4, .pixels = {0, 0, 0, 0}}),
       "Unsupported BMP compression (4): only uncompressed, RLE8, RLE4 and bitfields pictures can "
       "be read"},
      {"pixels cut", truncated, "Stream read error"},
      {"header cut", headerOnly, "Stream read error"},
      {"depth 7", Bmp({.depth = 7, .pixels = {0, 0, 0, 0}}), "Bitcount in invalid (7)"},
      {"rle8 at depth 24", Bmp({.depth = 24, .compression = 1, .pixels = {0, 1}}),
       "DIB is invalid"},
      {"huge",
       Bmp({.width = 60000,
            .height = 60000,
            .depth = 32,
            .pixels = {0, 0, 0, 0},
            .imageSizeField = 0}),
       "Stream read error"},
  };
  for (const Case& c : cases) {
    TDIB d = Picture(3, 3, 8);
    EXPECT_EQ(ErrorOf([&] { d.LoadFromBytes(c.bytes); }), c.error) << c.name;
    EXPECT_EQ(d.Width(), 3) << c.name << ": a refused file leaves the picture as it was";
  }

  TDIB d = Picture(3, 3, 8);
  d.LoadFromBytes({});
  EXPECT_EQ(d.Width(), 3);  // nothing to read: unchanged
  d.LoadFromBytes(std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(d.Empty());  // a file header alone: empty
}
