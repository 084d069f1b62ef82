#include "EntryPicture.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ByteIO.h"

namespace imagelib {

TDIB PrepareEntryPicture(const TDIB& picture, int pixelFormat, const ColorTable& palette,
                         NearestColor* shared) {
  if (pixelFormat == wpf24Bit) {
    throw EWILError(TR_TEXT(
        "imagelib",
        "Entries of 24-bit libraries cannot be written: their pixel layout is not defined"));
  }
  TDIB entry;
  if (picture.Empty()) return entry;
  if (EntryWidth(picture.Width()) > kMaxEntrySide || picture.Height() > kMaxEntrySide) {
    throw EWILError(TR_TEXT("imagelib",
                            "A picture of %1 x %2 pixels does not fit an entry: its "
                            "width rounded up to a multiple of 4 and its height "
                            "must be at most %3"),
                    picture.Width(), picture.Height(), kMaxEntrySide);
  }
  const int w = int(EntryWidth(picture.Width())), h = picture.Height();
  const int depth = pixelFormat == wpf8Bit ? 8 : pixelFormat == wpf16Bit ? 16 : 32;
  entry.SetChannelMasks(depth == 16 ? kMasks565 : kMasks888);
  entry.ColorTableRef() = palette;
  entry.Resize(w, h, depth);
  const ChannelMasks masks = entry.ImageMasks();
  uint8_t* pixels = entry.PixelBuffer();

  const int pictureWidth = picture.Width();
  std::vector<RGB> colours(static_cast<size_t>(pictureWidth));
  if (depth == 8) {
    std::optional<NearestColor> own;
    NearestColor& nearest = shared ? *shared : own.emplace(palette, 256);
    std::memset(pixels, nearest.Find({0, 0, 0}), entry.ImageSize());
    for (int y = 0; y < h; ++y) {
      picture.RowColors(y, colours);
      nearest.FindAll(colours, entry.ScanLine(y));
    }
    return entry;
  }
  // Black is 0 in the packed formats, as the new image already is.
  for (int y = 0; y < h; ++y) {
    picture.RowColors(y, colours);
    uint8_t* dst = entry.ScanLine(y);
    for (int x = 0; x < pictureWidth; ++x) {
      const uint32_t v = PackRGB(masks, colours[size_t(x)]);
      if (depth == 16) {
        filesafe::StoreU16(dst + 2 * x, uint16_t(v));
      } else {
        filesafe::StoreU32(dst + 4 * x, v);
      }
    }
  }
  return entry;
}

}  // namespace imagelib
