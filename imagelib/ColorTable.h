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
// lowest index. Recent answers are remembered, so a picture of few colours costs about one
// lookup a pixel. Other colours are searched among the few table entries that can be
// nearest to their cell of the colour cube; a cell searched often gets the answers for all
// of its colours at once, so a large picture of many colours costs one lookup a pixel too.
class NearestColor {
 public:
  NearestColor(const ColorTable& table, int count);
  uint8_t Find(RGB c);
  // out[i] = Find(colours[i]), for a row of pixels at a time.
  void FindAll(std::span<const RGB> colours, uint8_t* out);
  const ColorTable& Table() const { return table_; }

 private:
  static constexpr int kCellBits = 3;  // cells of 8 x 8 x 8 colours
  static constexpr int kCellColours = 1 << (3 * kCellBits);
  // A table entry that can be nearest to some colour of a cell, and its least squared
  // distance to the cell.
  struct Candidate {
    int least;
    uint8_t index;
  };
  struct Cell {
    std::vector<Candidate> candidates;  // nearest to the cell first; empty = not yet known
    int searches = 0;
    int answers = -1;  // where its colours' answers start in answers_, once it has them
  };
  static size_t CellOf(RGB c);
  static int InCell(RGB c);
  uint8_t Search(RGB c);
  uint8_t SearchTable(RGB c) const;
  uint8_t SearchCell(RGB c, const std::vector<Candidate>& candidates) const;
  void FindCandidates(size_t cell);
  void AnswerCell(size_t cell);

  static constexpr int kCacheSlots = 4096;
  const ColorTable& table_;
  int count_;
  std::array<uint32_t, kCacheSlots> keys_;  // rgb + 1 << 24 when filled, 0 when empty
  std::array<uint8_t, kCacheSlots> values_{};
  std::vector<Cell> cells_;  // made on first use
  std::vector<uint8_t> answers_;
  int searches_ = 0;
};

}  // namespace imagelib
