#include "ColorTable.h"

namespace imagelib {

ColorTable GreyRamp() {
  ColorTable t;
  for (int i = 0; i < 256; ++i) t[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  return t;
}

ColorTable ColorTableFromBytes(std::span<const uint8_t, 1024> bytes) {
  ColorTable t;
  for (int i = 0; i < 256; ++i) {
    t[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  }
  return t;
}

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
  const uint32_t key = rgb | (1u << 24);
  if (keys_[slot] != key) {
    keys_[slot] = key;
    values_[slot] = Search(c);
  }
  return values_[slot];
}

uint8_t NearestColor::Search(RGB c) const {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    const int dr = int(table_[i].red) - c.r;
    const int dg = int(table_[i].green) - c.g;
    const int db = int(table_[i].blue) - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return uint8_t(best);
}

}  // namespace imagelib
