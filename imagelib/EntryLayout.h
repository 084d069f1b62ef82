#pragma once
// Where a library's entries lie in its data file, for changes that must keep every entry
// they do not touch. Libraries written by other tools store entries in any order, and let
// several index slots point at one entry's bytes (a blank entry listed many times is common).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imagelib {

// The bytes [start, end) of the data file that a change of a range of slots gives up. Every
// slot outside the range points before `start` or at `end` or later, so the head and the
// tail can be copied as they lie and each kept slot keeps or shifts its offset.
struct TKeptGap {
  uint64_t start = 0, end = 0;
};

// The gap for slots first..last (last = first - 1: nothing replaced, new entries go before
// slot first's bytes, or at the end when first is past the last slot). Nothing when a kept
// slot points into the range's bytes, when those bytes are not wholly between
// `firstEntryAt` and `fileSize`, or when a kept slot that would move points past the end.
std::optional<TKeptGap> FindKeptGap(std::span<const int32_t> offsets, int32_t first, int32_t last,
                                    uint64_t firstEntryAt, uint64_t fileSize);

// Where the bytes of one slot of the new index come from.
struct TSlotSource {
  enum class From : uint8_t {
    Head,    // a kept entry in the head copied as it lies: its offset stays
    Tail,    // a kept entry in the tail copied as it lies: its offset moves with the tail
    Copied,  // a kept entry copied on its own, after what the new file holds so far
    Shared,  // the bytes of the earlier slot `index` of the new index
    New,     // new entry `index` of the change
  };
  From from = From::Head;
  int32_t index = 0;  // the old slot (Head, Tail, Copied), the new slot (Shared), the new entry
  bool operator==(const TSlotSource&) const = default;
};

// How a change of slots first..last into `made` new entries writes the new data file: the
// old file's first `head` bytes as they lie, `filler` zero bytes (the rest of a header cut
// short), then the slots' bytes in the order of `slots` (those from the head and the tail are
// not written again), then, where there is a gap, the tail [gap->end, fileSize) as it lies.
struct TRangePlan {
  uint64_t head = 0, filler = 0;
  std::optional<TKeptGap> gap;     // nothing: the entries are written one by one
  std::vector<TSlotSource> slots;  // the new index, slot by slot
};

// The plan for slots first..last (last = first - 1: nothing given up) of `offsets` taken out
// and `made` new entries put in their place, in a data file of `fileSize` bytes whose first
// entry may begin at `firstEntryAt`. The head and the tail are copied where FindKeptGap finds a
// gap; otherwise every kept entry is copied once, in index order, and the slots that shared its
// bytes share the copy. `entryZeroFixed` (FileType 1, whose readers tell the type by entry 0 at
// `firstEntryAt`) refuses a gap that would move entry 0 from there.
TRangePlan PlanRangeRewrite(std::span<const int32_t> offsets, int32_t first, int32_t last,
                            int32_t made, uint64_t firstEntryAt, uint64_t fileSize,
                            bool entryZeroFixed);

// Whether any of slots first..last points at the same bytes as another slot.
bool AnySlotShared(std::span<const int32_t> offsets, int32_t first, int32_t last);

}  // namespace imagelib
