#include "EntryLayout.h"

#include <algorithm>
#include <unordered_map>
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

namespace {

// Whether a gap keeps a FileType 1 library's entry 0 first, where its readers look for it.
bool KeepsEntryZeroFirst(std::span<const int32_t> offsets, int32_t first, int32_t last,
                         int32_t made, uint64_t firstEntryAt, const TKeptGap& gap) {
  if (first > 0) return uint64_t(offsets[0]) < gap.start;  // entry 0 stays in the head
  if (made > 0) return gap.start == firstEntryAt;          // a new entry 0 begins the gap
  // Entry 0 is the first kept one: where it lies in the head, or at the gap's end, which the
  // tail moves to the gap's start.
  const uint64_t next = uint64_t(offsets[size_t(last) + 1]);
  return next < gap.start ? next == firstEntryAt : gap.start == firstEntryAt && next == gap.end;
}

}  // namespace

TRangePlan PlanRangeRewrite(std::span<const int32_t> offsets, int32_t first, int32_t last,
                            int32_t made, uint64_t firstEntryAt, uint64_t fileSize,
                            bool entryZeroFixed) {
  const int32_t n = int32_t(offsets.size());
  TRangePlan plan;
  plan.gap = FindKeptGap(offsets, first, last, firstEntryAt, fileSize);
  const int64_t newCount = int64_t(first) + made + (n - last - 1);
  if (plan.gap && entryZeroFixed && newCount > 0 &&
      !KeepsEntryZeroFirst(offsets, first, last, made, firstEntryAt, *plan.gap)) {
    plan.gap.reset();
  }
  plan.slots.reserve(size_t(newCount));
  std::unordered_map<int32_t, int32_t> copied;  // an old offset: the new slot that copied it
  const auto keep = [&](int32_t i) {
    using From = TSlotSource::From;
    if (plan.gap) {
      const bool inTail = int64_t(offsets[i]) >= int64_t(plan.gap->start);
      return plan.slots.push_back({inTail ? From::Tail : From::Head, i});
    }
    const auto [at, isFirst] = copied.emplace(offsets[i], int32_t(plan.slots.size()));
    plan.slots.push_back(isFirst ? TSlotSource{From::Copied, i}
                                 : TSlotSource{From::Shared, at->second});
  };
  for (int32_t i = 0; i < first; ++i) keep(i);
  for (int32_t k = 0; k < made; ++k) plan.slots.push_back({TSlotSource::From::New, k});
  for (int32_t i = last + 1; i < n; ++i) keep(i);
  if (plan.gap) {
    plan.head = plan.gap->start;
  } else {
    plan.head = std::min(firstEntryAt, fileSize);
    plan.filler = firstEntryAt - plan.head;
  }
  return plan;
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
