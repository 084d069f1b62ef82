#include "EntryLayout.h"

#include <algorithm>
#include <vector>

namespace imagelib {

std::optional<TKeptGap> FindKeptGap(std::span<const int32_t> offsets, int32_t first, int32_t last,
                                    uint64_t firstEntryAt, uint64_t fileSize) {
  const int64_t n = int64_t(offsets.size());
  const bool replaces = last >= first;
  int64_t low = int64_t(fileSize), high = -1;
  if (replaces) {
    low = INT64_MAX;
    for (int64_t i = first; i <= last; ++i) {
      low = std::min<int64_t>(low, offsets[i]);
      high = std::max<int64_t>(high, offsets[i]);
    }
    if (high >= int64_t(fileSize)) return std::nullopt;
  } else if (first < n) {
    low = offsets[first];
  }
  if (low < int64_t(firstEntryAt) || low > int64_t(fileSize)) return std::nullopt;

  TKeptGap gap{uint64_t(low), replaces ? fileSize : uint64_t(low)};
  for (int64_t i = 0; i < n; ++i) {
    if (replaces && i >= first && i <= last) continue;
    const int64_t o = offsets[i];
    if (o < low) continue;  // in the head, copied where it lies
    if (o > int64_t(fileSize)) return std::nullopt;
    if (replaces) {
      if (o <= high) return std::nullopt;  // shares or lies among the range's bytes
      gap.end = std::min(gap.end, uint64_t(o));
    }
  }
  return gap;
}

bool AnySlotShared(std::span<const int32_t> offsets, int32_t first, int32_t last) {
  if (first == last) {
    // One slot, as every single-entry change asks: a scan, not a sort of the whole table.
    return std::count(offsets.begin(), offsets.end(), offsets[first]) > 1;
  }
  std::vector<int32_t> sorted(offsets.begin(), offsets.end());
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = first; i <= last; ++i) {
    const auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), offsets[i]);
    if (to - from > 1) return true;
  }
  return false;
}

}  // namespace imagelib
