#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "ByteIO.h"
#include "EntryPicture.h"

using namespace imagelib;

namespace {

// Calls colour with x from the left and y from the top; going through ScanLine hides that the rows
// are stored bottom up. Bytes are written blue, green, red.
TDIB TrueColour(int w, int h, const std::function<RGB(int, int)>& colour) {
  TDIB d;
  d.Resize(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = d.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const RGB c = colour(x, y);
      row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
    }
  }
  return d;
}

// The reference for the fast search: squared distance over the whole table. The strict comparison
// lets a later entry win only when it is nearer, so the lowest of equal indices is kept.
int BruteForceNearest(const ColorTable& t, RGB c) {
  int best = 0, bestD = INT32_MAX;
  for (int i = 0; i < 256; ++i) {
    const int dr = t[i].red - c.r, dg = t[i].green - c.g, db = t[i].blue - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

}  // namespace

TEST(NearestColor, MatchesAnExhaustiveSearchIncludingTies) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3; ++round) {
    ColorTable t;
    for (auto& e : t) e = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    if (round == 2) {
      // Many equal entries: the lowest index must win.
      for (int i = 0; i < 256; ++i)
        t[i] = {uint8_t(i & 0xC0), uint8_t(i & 0xC0), uint8_t(i & 0xC0), 0};
    }
    NearestColor nearest(t, 256);
    for (int i = 0; i < 20000; ++i) {
      const RGB c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
      ASSERT_EQ(nearest.Find(c), BruteForceNearest(t, c))
          << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // Every colour of a block, twice: its parts of the cube are searched often enough to
    // be answered whole, and then answered from there.
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 40; r < 72; ++r) {
        for (int g = 200; g < 232; ++g) {
          for (int b = 0; b < 32; ++b) {
            const RGB c{uint8_t(r), uint8_t(g), uint8_t(b)};
            ASSERT_EQ(nearest.Find(c), BruteForceNearest(t, c)) << r << "," << g << "," << b;
          }
        }
      }
    }
  }
  // Equally far from entries 1 and 2: the lower index.
  ColorTable t{};
  t[0] = {255, 255, 255, 0};
  t[1] = {0, 0, 10, 0};
  t[2] = {0, 0, 30, 0};
  for (int i = 3; i < 256; ++i) t[i] = t[0];
  EXPECT_EQ(NearestColor(t, 256).Find({20, 0, 0}), 1);
}

// An entry as far from the colour as the cell's surely closest entry is at its farthest can
// still tie for nearest: the cell's search must keep it, and the lower index wins the tie,
// whether the colour is searched in the whole table, among its cell's entries, or answered
// with the whole cell.
TEST(NearestColor, AnEntryAtTheCellsBoundStillWinsItsTie) {
  ColorTable t{};
  t[0] = {14, 14, 14, 0};
  t[1] = {0, 0, 0, 0};  // (7, 7, 7) is 147 from both; 147 is entry 1's farthest in the cell
  const RGB tied{7, 7, 7};
  for (int searchesBefore : {0, 64, 200}) {
    SCOPED_TRACE(searchesBefore);
    NearestColor nearest(t, 2);
    // Other colours first: after 64 the search goes by cells, and a cell searched often is
    // answered whole; those of the tied colour's cell count towards that.
    for (int i = 0; i < searchesBefore; ++i) {
      const int j = i - 64;
      const RGB other = i < 64 ? RGB{200, uint8_t(i), 0}
                               : RGB{uint8_t(j % 8), uint8_t(j / 8 % 8), uint8_t(j / 64)};
      ASSERT_EQ(nearest.Find(other), BruteForceNearest(t, other));
    }
    EXPECT_EQ(nearest.Find(tied), 0);
  }
}

// Lookups on several threads share the parts of the cube one of them answered whole: each
// answer, whichever thread gave it, is the exhaustive search's.
TEST(NearestColor, LookupsOnSeveralThreadsShareTheirAnswers) {
  std::mt19937 rng(11);
  ColorTable t;
  for (auto& e : t) e = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
  CellAnswers shared;
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int n = 0; n < 4; ++n) {
    threads.emplace_back([&, n] {
      NearestColor nearest(t, 256, &shared);
      // Each thread walks the same block of the cube from another corner.
      for (int i = 0; i < 64 * 64 * 64; ++i) {
        const int j = n % 2 ? 64 * 64 * 64 - 1 - i : i;
        const RGB c{uint8_t(100 + (j >> 12)), uint8_t(j >> 6 & 63), uint8_t(150 + (j & 63))};
        if (nearest.Find(c) != BruteForceNearest(t, c)) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_NE(shared.Of(CellAnswers::CellOf({104, 8, 152})), nullptr) << "answered whole, and kept";
}

TEST(EntryPicture, EightBitEntriesArePaddedWithTheColourNearestBlack) {
  ColorTable palette{};
  for (auto& e : palette) e = {255, 255, 255, 0};
  // Squared distance to black is 300 here, against 40,000 for the red and green entries. Index 0
  // is white, so padding with zero bytes would show as a white edge.
  palette[3] = {10, 10, 10, 0};  // nearest to black
  palette[7] = {0, 0, 200, 0};   // red 200
  palette[8] = {0, 200, 0, 0};   // green 200
  // Neither colour is in the palette: red 210 is 10 away from entry 7, and 0, 190, 5 is nearest to
  // entry 8. The chequered pattern would expose shifted columns or rows in the wrong order.
  const TDIB picture = TrueColour(10, 5, [](int x, int y) {
    return (x + y) % 2 ? RGB{210, 0, 0} : RGB{0, 190, 5};
  });
  const TDIB entry = PrepareEntryPicture(picture, wpf8Bit, palette);
  ASSERT_EQ(entry.Width(), 12);
  ASSERT_EQ(entry.Height(), 5);
  EXPECT_EQ(entry.BitDepth(), 8);
  EXPECT_EQ(entry.ImageColorTable(), palette);
  for (int y = 0; y < 5; ++y) {
    const uint8_t* row = entry.ScanLine(y);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(row[x], (x + y) % 2 ? 7 : 8);
    EXPECT_EQ(row[10], 3);
    EXPECT_EQ(row[11], 3);
  }
}

TEST(EntryPicture, PackedFormatsAndWidths) {
  const TDIB picture = TrueColour(5, 2, [](int x, int) { return RGB{uint8_t(40 * x), 255, 8}; });
  const ColorTable none{};
  const TDIB e16 = PrepareEntryPicture(picture, wpf16Bit, none);
  ASSERT_EQ(e16.Width(), 8);
  EXPECT_EQ(e16.ImageMasks(), kMasks565);
  EXPECT_EQ(filesafe::LoadU16(e16.ScanLine(1) + 2 * 4), PackRGB(kMasks565, {160, 255, 8}));
  EXPECT_EQ(filesafe::LoadU16(e16.ScanLine(1) + 2 * 5), 0);  // padding is black
  const TDIB e32 = PrepareEntryPicture(picture, wpf32Bit, none);
  EXPECT_EQ(filesafe::LoadU32(e32.ScanLine(0) + 4 * 2), 0x50FF08u);
  EXPECT_THROW(PrepareEntryPicture(picture, wpf24Bit, none), EWILError);

  struct Case {
    int width, written;
  };
  for (Case c : {Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{127, 128}})
    EXPECT_EQ(EntryWidth(c.width), c.written);
}

TEST(EntryPicture, SixteenBitPicturesKeepEveryValueInSixteenBitEntries) {
  TDIB picture;
  picture.SetChannelMasks(kMasks565);
  picture.Resize(256, 256, 16);
  for (uint32_t v = 0; v < 65536; ++v)
    filesafe::StoreU16(picture.PixelBuffer() + 2 * v, uint16_t(v));
  const TDIB entry = PrepareEntryPicture(picture, wpf16Bit, ColorTable{});
  ASSERT_EQ(entry.ImageSize(), picture.ImageSize());
  for (uint32_t v = 0; v < 65536; ++v) ASSERT_EQ(filesafe::LoadU16(entry.PixelBuffer() + 2 * v), v);
}

TEST(EntryPicture, SizesAnEntryHeaderCannotHoldAreRefused) {
  struct Case {
    int width, height;
    bool fits;
  };
  // The last is so wide that rounding its width up once overflowed 32 bits.
  for (Case c : {Case{32764, 2, true}, Case{4, 32767, true}, Case{32765, 2, false},
                 Case{4, 32768, false}, Case{268435453, 1, false}}) {
    TDIB picture;
    // One bit a pixel keeps even the widest source near 32 MB, so the size can be tested without a
    // huge buffer.
    picture.Resize(c.width, c.height, 1);
    if (c.fits) {
      const TDIB entry = PrepareEntryPicture(picture, wpf8Bit, GreyRamp());
      EXPECT_EQ(entry.Width(), EntryWidth(c.width));
      EXPECT_EQ(entry.Height(), c.height);
    } else {
      EXPECT_THROW(PrepareEntryPicture(picture, wpf8Bit, GreyRamp()), EWILError) << c.width;
    }
  }
}
