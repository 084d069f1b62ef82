#pragma once
// Where a library's entries lie in its data file, for changes that must keep every entry
// they do not touch. Libraries written by other tools store entries in any order, and let
// several index slots point at one entry's bytes (a blank entry listed many times is common).

#include <cstdint>
#include <optional>
#include <span>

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

// Whether any of slots first..last points at the same bytes as another slot.
bool AnySlotShared(std::span<const int32_t> offsets, int32_t first, int32_t last);

}  // namespace imagelib
