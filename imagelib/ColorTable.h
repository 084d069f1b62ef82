#pragma once
// Colour tables as BMP files store them, and the exact nearest-colour lookup
// every conversion to a palette uses.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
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

// The answers for whole cells of the colour cube (8 x 8 x 8 colours each), kept once for the
// lookups of several threads over one palette: a cell that one of them answered is answered
// for all of them.
class CellAnswers {
 public:
  static constexpr int kCellBits = 3;
  static constexpr int kCellColours = 1 << (3 * kCellBits);
  static constexpr size_t kCells = size_t(1) << (3 * (8 - kCellBits));

  CellAnswers();
  // The cell of a colour, and the colour's place among the cell's answers.
  static size_t CellOf(RGB c) {
    constexpr int k = kCellBits, side = 8 - k;
    return (size_t(c.r >> k) << (2 * side)) | (size_t(c.g >> k) << side) | size_t(c.b >> k);
  }
  static int InCell(RGB c) {
    constexpr int k = kCellBits, mask = (1 << k) - 1;
    return ((c.r & mask) << (2 * k)) | ((c.g & mask) << k) | (c.b & mask);
  }
  // The answers of a cell's colours, or null while no lookup has given them.
  const uint8_t* Of(size_t cell) const { return cells_[cell].load(std::memory_order_acquire); }
  // Keeps a cell's answers, unless another thread kept them first; gives those kept.
  const uint8_t* Keep(size_t cell, const std::array<uint8_t, kCellColours>& answers);

 private:
  std::unique_ptr<std::atomic<const uint8_t*>[]> cells_;
  std::mutex mutex_;
  std::deque<std::array<uint8_t, kCellColours>> kept_;  // never moved
};

// Index of the table colour nearest to (r, g, b) by squared RGB distance; on a tie the
// lowest index. Recent answers are remembered, so a picture of few colours costs about one
// lookup a pixel. Other colours are searched among the few table entries that can be
// nearest to their cell of the colour cube; a cell searched often gets the answers for all
// of its colours at once, so a large picture of many colours costs one lookup a pixel too.
// One lookup serves one thread; lookups on several threads may share their cells' answers.
class NearestColor {
 public:
  NearestColor(const ColorTable& table, int count, CellAnswers* shared = nullptr);
  uint8_t Find(RGB c);
  // out[i] = Find(colours[i]), for a row of pixels at a time.
  void FindAll(std::span<const RGB> colours, uint8_t* out);
  const ColorTable& Table() const { return table_; }

 private:
  static constexpr int kCellBits = CellAnswers::kCellBits;
  static constexpr int kCellColours = CellAnswers::kCellColours;
  // A table entry that can be nearest to some colour of a cell, and its least squared
  // distance to the cell.
  struct Candidate {
    int least;
    uint8_t index;
  };
  struct Cell {
    std::vector<Candidate> candidates;  // nearest to the cell first; empty = not yet known
    int searches = 0;
  };
  uint8_t Search(RGB c);
  uint8_t SearchTable(RGB c) const;
  uint8_t SearchCell(RGB c, const std::vector<Candidate>& candidates) const;
  void FindCandidates(size_t cell);
  const uint8_t* AnswerCell(size_t cell);

  static constexpr int kCacheSlots = 4096;
  const ColorTable& table_;
  int count_;
  std::array<uint32_t, kCacheSlots> keys_;  // rgb + 1 << 24 when filled, 0 when empty
  std::array<uint8_t, kCacheSlots> values_{};
  std::vector<Cell> cells_;           // made on first use
  std::unique_ptr<CellAnswers> own_;  // made on first use when none is shared
  CellAnswers* answers_;
  int searches_ = 0;
};

}  // namespace imagelib
