#pragma once
// Every entry of a library as the readers decode it, for tests that compare libraries of
// different layouts or colour depths entry by entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ByteIO.h"
#include "DIB.h"
#include "mywil.h"

namespace fixtures {

// What an entry decodes to: size, offsets, and each pixel as 5-6-5 (16-bit entries as stored,
// palette entries through their colour's 5-6-5 value) and as a colour.
struct Decoded {
  int w = 0, h = 0, x = 0, y = 0;
  std::vector<uint16_t> p565;
  std::vector<imagelib::RGB> colors;
  bool operator==(const Decoded&) const = default;
};

// Fails the test where the library does not open soundly or an entry does not decode whole.
inline std::vector<Decoded> Decode(const std::filesystem::path& lib) {
  using namespace imagelib;
  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  EXPECT_TRUE(wil.IsOpen()) << lib;
  EXPECT_TRUE(wil.IndexProblem().empty()) << wil.IndexProblem().Text();
  std::vector<Decoded> out;
  for (int32_t i = 0; i < wil.ListedCount(); ++i) {
    const TDIB& d = wil.DecodeEntry(i);
    EXPECT_TRUE(wil.LastDecodeStatus() == TDecodeStatus::Ok ||
                wil.LastDecodeStatus() == TDecodeStatus::Empty)
        << lib << " entry " << i;
    Decoded e{wil.Width, wil.Height, wil.px, wil.py, {}, {}};
    for (int r = 0; r < e.h; ++r) {
      for (int c = 0; c < e.w; ++c) {
        const RGB color = d.PixelColor(c, r);
        e.colors.push_back(color);
        e.p565.push_back(d.BitDepth() == 16 ? filesafe::LoadU16(d.ScanLine(r) + 2 * c)
                                            : uint16_t(PackRGB(kMasks565, color)));
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace fixtures
