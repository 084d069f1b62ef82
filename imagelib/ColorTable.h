#pragma once
// Colour tables as BMP files store them, and the exact nearest-colour lookup
// every conversion to a palette uses.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace imagelib {

struct RGBQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const RGBQuad&) const = default;
};
using ColorTable = std::array<RGBQuad, 256>;

struct RGB {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const RGB&) const = default;
};

ColorTable GreyRamp();
// A palette from the 1024 bytes a library stores (blue, green, red, reserved).
ColorTable ColorTableFromBytes(std::span<const uint8_t, 1024> bytes);

// Index of the table colour nearest to (r, g, b) by squared RGB distance; on a tie the
// lowest index. Remembers recent answers, so a picture costs about one lookup a pixel;
// other colours are searched among the few table entries that can be nearest to their
// part of the colour cube.
class NearestColor {
 public:
  NearestColor(const ColorTable& table, int count);
  uint8_t Find(RGB c);

 private:
  uint8_t Search(RGB c);
  // Among the candidates in index order, or the whole table when there are none.
  uint8_t SearchAmong(RGB c, const std::vector<uint8_t>* candidates) const;
  const std::vector<uint8_t>& Candidates(RGB c);

  static constexpr int kCacheSlots = 4096;
  static constexpr int kCellBits = 3;  // cells of 8 x 8 x 8 colours
  const ColorTable& table_;
  int count_;
  std::array<uint32_t, kCacheSlots> keys_;  // rgb + 1 << 24 when filled, 0 when empty
  std::array<uint8_t, kCacheSlots> values_{};
  std::vector<std::vector<uint8_t>> cells_;  // made on first use; empty = not yet known
  int searches_ = 0;
};

}  // namespace imagelib
