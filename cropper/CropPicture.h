#pragma once
// The cropper core's pictures: reading a bitmap, the scan for the content's bounding box, the
// crop to a box, and the BMP bytes of the result. No Qt.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "DIB.h"

namespace crop {

// A picture as the cropper holds it: 8-bit with the first `colours` entries of its table in
// use (indexes past them read as black), 24-bit, or 32-bit with 8-8-8 masks whose fourth
// byte is kept as it is. An empty one has no pixels.
struct TPicture {
  imagelib::TDIB dib;
  int colours = 0;
  bool Empty() const { return dib.Empty(); }
  int Width() const { return dib.Width(); }
  int Height() const { return dib.Height(); }
};

struct TPoint {
  int x = 0, y = 0;
  bool operator==(const TPoint&) const = default;
};

// A bitmap file's bytes through imagelib's bounded reader: every pixel comes from the file,
// or is index 0 where a run-length picture skips pixels; damaged files are refused ("Bitmap
// image is not valid"). Pictures of 8 bits or fewer become 8-bit with their own table size,
// 24-bit stays 24-bit, 32-bit and 16-bit become 32-bit with a fourth byte of 255. A file of no
// pixels gives an empty picture.
TPicture ReadBitmap(std::span<const uint8_t> bytes);

// The box between a and b of the picture, white where it lies outside; the picture keeps its
// depth. An 8-bit picture keeps its table: white is its own white, else white added where the
// table has room, else its colour nearest to white. Empty for a box of no area.
TPicture CropToBox(const TPicture& picture, TPoint a, TPoint b);

// The scan colours, in list order.
struct TScanColour {
  const char* name;
  uint32_t rgb;  // 0xRRGGBB
};
inline constexpr TScanColour kScanColours[] = {{"Black", 0x000000}, {"White", 0xFFFFFF},
                                               {"Red", 0xFF0000},   {"Yellow", 0xFFFF00},
                                               {"Green", 0x008000}, {"Blue", 0x0000FF}};
// The colour of list position `index`, black when no item is selected (index < 0).
uint32_t ScanColour(int index);

struct TScan {
  int border = 0;
  // The content's box widened by the border (B left and above, B + 1 right, B below; nothing
  // for B <= 0); none when the picture holds nothing but the colour.
  std::optional<std::pair<TPoint, TPoint>> box;
};
// Scans the picture for pixels that differ from the colour of list position `colourIndex`.
// The border text is read first: a text that is not a whole number raises the conversion
// error.
TScan ScanBox(const TPicture& picture, std::string_view borderText, int colourIndex);

// The picture as the bytes of a BMP file (8-bit with its table, 24- or 32-bit); an empty
// picture is refused.
std::vector<uint8_t> BmpBytes(const TPicture& picture);

}  // namespace crop
