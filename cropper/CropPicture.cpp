#include "CropPicture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "ByteIO.h"
#include "CropText.h"

namespace crop {

using imagelib::ColorTable;
using imagelib::TDIB;

namespace {

[[noreturn]] void NotValid() {
  throw TCropError(CROP_TEXT("AutoUnit", "Bitmap image is not valid"));
}

// How many colour-table entries the file gives (its used-colours field, or the depth's full
// table), so a 16-colour sprite keeps a 16-colour table.
int TableSize(std::span<const uint8_t> bytes, int depth) {
  const int full = 1 << depth;
  if (bytes.size() < 50 || filesafe::LoadU32(bytes.data() + 14) == 12) return full;
  const uint32_t used = filesafe::LoadU32(bytes.data() + 46);
  return used == 0 || used > uint32_t(full) ? full : int(used);
}

// An 8-bit picture of the indexes of a picture of 8 bits or fewer, with their table.
TPicture Indexed(const TDIB& dib, std::span<const uint8_t> bytes) {
  const int w = dib.Width(), h = dib.Height(), depth = dib.BitDepth();
  TPicture out;
  if (depth == 8) {
    out.dib = dib;
  } else {
    out.dib.ColorTableRef() = dib.ImageColorTable();
    out.dib.Resize(w, h, 8);
  }
  int highest = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = dib.ScanLine(y);
    if (depth == 8) {
      highest = std::max<int>(highest, *std::max_element(src, src + w));
      continue;
    }
    uint8_t* dst = out.dib.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      dst[x] = depth == 4 ? (x & 1 ? src[x / 2] & 0xF : src[x / 2] >> 4)
                          : (src[x / 8] >> (7 - x % 8)) & 1;
      highest = std::max<int>(highest, dst[x]);
    }
  }
  // Indexes past a short table are kept; the table's entries past the file's are black.
  out.colours = std::max(TableSize(bytes, depth), highest + 1);
  return out;
}

// 32-bit with a fourth byte of 255, as a picture without transparency has it.
TPicture Opaque32(const TDIB& dib) {
  TPicture out;
  if (dib.BitDepth() == 32) {
    out.dib = dib;
    uint8_t* p = out.dib.PixelBuffer();
    for (size_t i = 3; i < out.dib.ImageSize(); i += 4) p[i] = 0xFF;
    return out;
  }
  out.dib.Resize(dib.Width(), dib.Height(), 32);
  for (int y = 0; y < dib.Height(); ++y) {
    const uint8_t* src = dib.ScanLine(y);
    uint8_t* dst = out.dib.ScanLine(y);
    for (int x = 0; x < dib.Width(); ++x) {
      const imagelib::RGB c = dib.ColorInRow(src, x);
      dst[4 * x] = c.b;
      dst[4 * x + 1] = c.g;
      dst[4 * x + 2] = c.r;
      dst[4 * x + 3] = 0xFF;
    }
  }
  return out;
}

// The table entry for the white outside a picture: white itself, else white added where the
// table has room, else the entry nearest to white.
int WhiteIndex(ColorTable& table, int& count) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < count; ++i) {
    const int dr = 255 - table[i].red, dg = 255 - table[i].green, db = 255 - table[i].blue;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  if (bestDistance != 0 && count < 256) {
    table[count] = {255, 255, 255, 0};
    return count++;
  }
  return best;
}

}  // namespace

TPicture ReadBitmap(std::span<const uint8_t> bytes) {
  try {
    TDIB dib;
    dib.LoadFromBytes(bytes);
    if (dib.Empty()) return {};  // nothing to crop
    dib.PixelBuffer();           // run-length pixels are expanded now
    if (dib.BitDepth() <= 8) return Indexed(dib, bytes);
    if (dib.BitDepth() == 24) return {dib, 0};
    return Opaque32(dib);
  } catch (const imagelib::EDIBError&) {
    NotValid();
  }
}

TPicture CropToBox(const TPicture& picture, TPoint a, TPoint b) {
  // In 64 bits: a box from far-off points must be refused, not wrapped.
  const int64_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int64_t w = std::abs(int64_t(b.x) - a.x), h = std::abs(int64_t(b.y) - a.y);
  if (w == 0 || h == 0) return {};
  const TDIB& source = picture.dib;
  const int depth = picture.Empty() ? 32 : source.BitDepth();
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + h, source.Height());
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + w, source.Width());

  TPicture out;
  int fill = 0xFF;  // white in 24 and 32 bits
  if (depth == 8) {
    ColorTable table = source.ImageColorTable();
    out.colours = picture.colours;
    const bool outside = x0 != left || y0 != top || x1 != left + w || y1 != top + h;
    fill = outside ? WhiteIndex(table, out.colours) : 0;
    out.dib.ColorTableRef() = table;
  }
  try {
    if (w <= INT_MAX && h <= INT_MAX) out.dib.Resize(int(w), int(h), depth);
  } catch (const imagelib::EDIBError&) {
  }
  if (out.Empty()) {
    throw TCropError(CROP_TEXT("AutoUnit", "A picture of %1 x %2 pixels cannot be made"),
                     {std::to_string(w), std::to_string(h)});
  }
  const int bytes = depth / 8;
  for (int y = 0; y < out.Height(); ++y) std::memset(out.dib.ScanLine(y), fill, size_t(w) * bytes);
  for (int64_t y = y0; y < y1 && x1 > x0; ++y) {
    std::memcpy(out.dib.ScanLine(int(y - top)) + (x0 - left) * bytes,
                source.ScanLine(int(y)) + x0 * bytes, size_t(x1 - x0) * bytes);
  }
  return out;
}

uint32_t ScanColour(int index) {
  if (index < 0 || index >= int(std::size(kScanColours))) return 0;
  return kScanColours[index].rgb;
}

TScan ScanBox(const TPicture& picture, std::string_view borderText, int colourIndex) {
  const int width = picture.Width(), height = picture.Height();
  TScan scan;
  scan.border = BorderFromText(borderText, std::max(width, height));
  if (picture.Empty()) return scan;
  const uint32_t background = ScanColour(colourIndex) & 0xFFFFFF;
  const TDIB& dib = picture.dib;
  const int depth = dib.BitDepth();

  bool isContent[256];
  if (depth == 8) {
    const ColorTable& t = dib.ImageColorTable();
    for (int i = 0; i < 256; ++i) {
      // Indexes past the table read as content.
      isContent[i] = i >= picture.colours ||
                     ((uint32_t(t[i].red) << 16) | (t[i].green << 8) | t[i].blue) != background;
    }
  }
  const uint8_t background3[3] = {uint8_t(background), uint8_t(background >> 8),
                                  uint8_t(background >> 16)};
  auto content = [&](const uint8_t* row, int x) {
    if (depth == 8) return isContent[row[x]];
    if (depth == 24) return std::memcmp(row + 3 * x, background3, 3) != 0;
    return (filesafe::LoadU32(row + 4 * x) & 0xFFFFFF) != background;
  };

  // Rows of nothing but background are passed over with one comparison.
  std::vector<uint8_t> backgroundRow;
  if (depth == 24) {
    backgroundRow.resize(size_t(width) * 3);
    for (int x = 0; x < width; ++x) std::memcpy(backgroundRow.data() + 3 * x, background3, 3);
  }
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = dib.ScanLine(y);
    if (depth == 24 && std::memcmp(row, backgroundRow.data(), backgroundRow.size()) == 0) continue;
    int first = 0;
    while (first < width && !content(row, first)) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (!content(row, last)) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (minX == INT_MAX) return scan;  // nothing but background: no box
  if (scan.border > 0) {
    minX -= scan.border;
    minY -= scan.border;
    maxX += scan.border + 2;
    maxY += scan.border + 1;
  }
  scan.box = {{minX, minY}, {maxX, maxY}};
  return scan;
}

std::vector<uint8_t> BmpBytes(const TPicture& picture) {
  if (picture.Empty()) {
    throw TCropError(CROP_TEXT("AutoUnit", "An empty (0 x 0) picture cannot be saved"));
  }
  const TDIB& dib = picture.dib;
  const int depth = dib.BitDepth(), w = dib.Width(), h = dib.Height();
  const int colours = depth == 8 ? picture.colours : 0;
  const size_t rowBytes = size_t(w * depth + 31) / 32 * 4;
  const size_t pixelOffset = 54 + 4 * size_t(colours);
  std::vector<uint8_t> out(pixelOffset + rowBytes * size_t(h), 0);
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  filesafe::StoreU32(p + 2, uint32_t(out.size()));
  filesafe::StoreU32(p + 10, uint32_t(pixelOffset));
  filesafe::StoreU32(p + 14, 40);
  filesafe::StoreU32(p + 18, uint32_t(w));
  filesafe::StoreU32(p + 22, uint32_t(h));
  p[26] = 1;
  p[28] = uint8_t(depth);
  filesafe::StoreU32(p + 34, uint32_t(rowBytes * size_t(h)));
  filesafe::StoreU32(p + 46, uint32_t(colours));
  const ColorTable& table = dib.ImageColorTable();
  for (int i = 0; i < colours; ++i) {
    p[54 + 4 * i] = table[i].blue;
    p[55 + 4 * i] = table[i].green;
    p[56 + 4 * i] = table[i].red;
  }
  const size_t lineBytes = size_t(w) * depth / 8;
  for (int y = 0; y < h; ++y) {
    std::memcpy(p + pixelOffset + size_t(h - 1 - y) * rowBytes, dib.ScanLine(y), lineBytes);
  }
  return out;
}

}  // namespace crop
