/*
 * Builds 256-entry colour tables and finds the entry closest to a given colour. Find answers from
 * a cache; on a miss, Search scans the whole table for the first 64 colours, and after that the
 * short list Candidates keeps for the colour's cell. Both routes give the same index, because the
 * lists stay in index order and a tie goes to the first entry met. The table is held by reference,
 * so it must outlive the object and stay unchanged while answers are cached.
 */
#include "ColorTable.h"

#include <algorithm>
#include <cstdlib>

namespace imagelib {

ColorTable GreyRamp() {
  // Every new picture starts from it, so it is built once.
  static const ColorTable ramp = [] {
    ColorTable t;
    for (int i = 0; i < 256; ++i) t[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    return t;
  }();
  return ramp;
}

ColorTable ColorTableFromBytes(std::span<const uint8_t, 1024> bytes) {
  ColorTable t;
  for (int i = 0; i < 256; ++i) {
    t[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  }
  return t;
}

// The count is clamped to 1..256, so a count of 0 searches entry 0 alone.
NearestColor::NearestColor(const ColorTable& table, int count)
    : table_(table),
      count_(count < 1     ? 1
             : count > 256 ? 256
                           : count) {
  keys_.fill(0);
}

uint8_t NearestColor::Find(RGB c) {
  const uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  const uint32_t slot = (rgb ^ (rgb >> 12) ^ (rgb >> 7)) & (kCacheSlots - 1);
  // Bit 24 marks a filled slot: black gives 0x1000000, which cannot match the 0 of an empty slot.
  const uint32_t key = rgb | (1u << 24);
  if (keys_[slot] != key) {
    keys_[slot] = key;
    values_[slot] = Search(c);
  }
  return values_[slot];
}

const std::vector<uint8_t>& NearestColor::Candidates(RGB c) {
  constexpr int side = 1 << (8 - kCellBits);
  if (cells_.empty()) cells_.resize(size_t(1) << (3 * (8 - kCellBits)));
  const int cr = c.r >> kCellBits, cg = c.g >> kCellBits, cb = c.b >> kCellBits;
  std::vector<uint8_t>& cell = cells_[size_t((cr * side + cg) * side + cb)];
  if (!cell.empty()) return cell;

  // An entry can be nearest to some colour of the cell only if its least distance to the
  // cell is within the greatest distance of the entry that is surely closest.
  const int lo[3] = {cr << kCellBits, cg << kCellBits, cb << kCellBits};
  const int hi[3] = {lo[0] + (1 << kCellBits) - 1, lo[1] + (1 << kCellBits) - 1,
                     lo[2] + (1 << kCellBits) - 1};
  std::array<int, 256> least{};
  int bound = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    const int v[3] = {table_[i].red, table_[i].green, table_[i].blue};
    int dmin = 0, dmax = 0;
    for (int k = 0; k < 3; ++k) {
      const int below = v[k] < lo[k] ? lo[k] - v[k] : v[k] > hi[k] ? v[k] - hi[k] : 0;
      const int far = std::max(std::abs(v[k] - lo[k]), std::abs(v[k] - hi[k]));
      dmin += below * below;
      dmax += far * far;
    }
    least[i] = dmin;
    // On the grey ramp, the cell of channels 0 to 7 gets its bound from entries 3 and 4: 3 * 4 * 4
    // = 48. Entry 11 has a least distance of 48 and stays; entry 12 has 75 and goes.
    bound = std::min(bound, dmax);
  }
  for (int i = 0; i < count_; ++i) {
    // The entry that set the bound passes this test, so a finished list is not empty and emptiness
    // can mean not yet known.
    if (least[i] <= bound) cell.push_back(uint8_t(i));
  }
  return cell;
}

uint8_t NearestColor::Search(RGB c) {
  // A few colours are searched through the whole table; the cells pay off for more.
  constexpr int kSearchesBeforeCells = 64;
  if (searches_ < kSearchesBeforeCells) {
    ++searches_;
    return SearchAmong(c, nullptr);
  }
  return SearchAmong(c, &Candidates(c));
}

uint8_t NearestColor::SearchAmong(RGB c, const std::vector<uint8_t>* candidates) const {
  int best = 0;
  int bestDistance = 1 << 30;
  const int n = candidates ? int(candidates->size()) : count_;
  for (int k = 0; k < n; ++k) {
    const int i = candidates ? (*candidates)[k] : k;
    const int dr = int(table_[i].red) - c.r;
    const int dg = int(table_[i].green) - c.g;
    const int db = int(table_[i].blue) - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return uint8_t(best);
}

}  // namespace imagelib
