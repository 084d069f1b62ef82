// The batch run both the window and spritecrop use: the order of its reports, what is on the
// disk when a file is reported, and where it ends. No Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "CropFiles.h"
#include "CropRun.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using crop::TRunReport;

// A black 60 x 40 picture with a white 10 x 10 square at (0, 10): the scan crops it to 19 x 18.
std::vector<uint8_t> Sprite() {
  crop::TPicture p;
  p.dib.Resize(60, 40, 24);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const uint8_t v = x < 10 && y >= 10 && y < 20 ? 255 : 0;
      uint8_t* px = p.dib.ScanLine(y) + 3 * x;
      px[0] = px[1] = px[2] = v;
    }
  }
  return crop::BmpBytes(p);
}

class CropRunTest : public TempDirTest {
 protected:
  // Files 0 to count - 1, those in `damaged` not bitmaps at all.
  std::vector<crop::TRunFile> Files(int count, std::vector<int> damaged = {}) {
    std::vector<crop::TRunFile> files;
    const std::vector<uint8_t> sprite = Sprite();
    for (int i = 0; i < count; ++i) {
      const fs::path path = dir / ("f" + std::to_string(i) + ".bmp");
      std::ofstream out(path, std::ios::binary);
      if (std::find(damaged.begin(), damaged.end(), i) != damaged.end()) {
        out << "BM not a bitmap";
      } else {
        out.write(reinterpret_cast<const char*>(sprite.data()), std::streamsize(sprite.size()));
      }
      files.push_back({path, path});
    }
    return files;
  }
  static int Width(const fs::path& file) { return crop::LoadBitmapFile(file).Width(); }
};

// Each file is reported in order, a cropped one only once its new bytes are in place; a
// damaged one is passed over when skipping is chosen, and ends the run there when not.
TEST_F(CropRunTest, ReportsInOrderEachFileOnTheDiskAndEndsAtADamagedOneUnlessSkipping) {
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipping" : "not skipping");
    const std::vector<crop::TRunFile> files = Files(4, {1});
    std::vector<std::pair<size_t, TRunReport::Kind>> told;
    crop::TRunEvents events;
    events.report = [&](const TRunReport& r) {
      told.emplace_back(r.index, r.kind);
      if (r.kind == TRunReport::Kind::Cropped) {
        EXPECT_EQ(Width(files[r.index].target), 19);
      }
    };
    crop::TRunSettings settings;
    settings.skipDamaged = skip;
    const crop::TRunResult result = crop::RunCrop(files, settings, events, 2);
    EXPECT_EQ(Width(files[0].source), 19);
    if (skip) {
      const std::vector<std::pair<size_t, TRunReport::Kind>> expected = {
          {0, TRunReport::Kind::Cropped},
          {1, TRunReport::Kind::Skipped},
          {2, TRunReport::Kind::Cropped},
          {3, TRunReport::Kind::Cropped}};
      EXPECT_EQ(told, expected);
      EXPECT_EQ(result.handled, (std::vector<bool>{true, true, true, true}));
      EXPECT_FALSE(result.endedAt);
      EXPECT_EQ(Width(files[3].source), 19);
    } else {
      const std::vector<std::pair<size_t, TRunReport::Kind>> expected = {
          {0, TRunReport::Kind::Cropped}, {1, TRunReport::Kind::Failed}};
      EXPECT_EQ(told, expected);
      EXPECT_EQ(result.handled, (std::vector<bool>{true, false, false, false}));
      EXPECT_EQ(result.endedAt, 1u);
      ASSERT_TRUE(result.error);
      EXPECT_EQ(Width(files[2].source), 60);  // not reached: unchanged
    }
  }
}

// A stop asked for before a file ends the run there: the files before it are in place, it and
// those after it are unchanged, even though they may have been read ahead.
TEST_F(CropRunTest, AStopEndsTheRunBetweenFiles) {
  const std::vector<crop::TRunFile> files = Files(6);
  crop::TRunEvents events;
  events.stop = [](size_t i) { return i == 2; };
  const crop::TRunResult result = crop::RunCrop(files, {}, events, 2);
  EXPECT_EQ(result.stoppedBefore, 2u);
  EXPECT_EQ(result.cropped, 2u);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(Width(files[i].source), i < 2 ? 19 : 60) << i;
  }
}

}  // namespace
