#pragma once
// Any picture turned into the pixels of a library entry, as every writer stores them.

#include "DIB.h"
#include "mywil.h"

namespace imagelib {

// A DIB in the library's pixel format (8-bit with `palette` as its table, 16-bit 5-6-5 or
// 32-bit), as wide as the picture rounded up to a multiple of 4 and as high, filled black,
// with the picture drawn at (0, 0). In an 8-bit entry each colour becomes the exact
// nearest palette colour, and the added columns the palette colour nearest to black.
// 24-bit libraries have no defined entry layout, and a picture whose written width or height
// exceeds kMaxEntrySide cannot be described by an entry header: EWILError for both.
// `nearest`, when given, is a lookup over `palette` kept across pictures.
TDIB PrepareEntryPicture(const TDIB& picture, int pixelFormat, const ColorTable& palette,
                         NearestColor* nearest = nullptr);

// Entry headers hold the width and height as int16.
inline constexpr int kMaxEntrySide = 32767;

// The written width for a picture of the given width.
inline int64_t EntryWidth(int width) {
  return (int64_t(width) * 8 + 31) / 32 * 4;
}

}  // namespace imagelib
