// The import path over any bytes as a bitmap: the picture-to-entry conversion into the entry
// record of every pixel format a library is written in. A picture either fits an entry
// header and becomes a record of exactly its header and pixels, or is refused.
#include <cstdlib>
#include <cstring>
#include <span>

#include "ByteIO.h"
#include "EntryPicture.h"
#include "SystemPalette.h"
#include "WilFormat.h"

using namespace imagelib;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void CheckEntry(const TDIB& picture, const TDIB& entry, int format, NearestColor& nearest) {
  const int bytesPerPixel = format == wpf8Bit ? 1 : format == wpf16Bit ? 2 : 4;
  const int w = entry.Width(), h = entry.Height();
  Require(w == EntryWidth(picture.Width()) && h == picture.Height());
  Require(entry.ImageSize() == size_t(w) * size_t(h) * size_t(bytesPerPixel));  // no filler
  for (int fileType : {0, 1}) {
    const auto record = EntryRecord(fileType, int16_t(w), int16_t(h), 1, -1, entry.PixelBuffer(),
                                    entry.ImageSize());
    const size_t header = fileType == 0 ? 8 : 12;
    Require(record.size() == header + entry.ImageSize());
    Require(filesafe::LoadI16(record.data()) == w && filesafe::LoadI16(record.data() + 2) == h);
    Require(std::memcmp(record.data() + header, entry.PixelBuffer(), entry.ImageSize()) == 0);
  }
  const uint32_t black = format == wpf8Bit ? nearest.Find({0, 0, 0}) : 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = entry.ScanLine(y);
    const uint8_t* source = picture.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + x * bytesPerPixel;
      const uint32_t v = bytesPerPixel == 1   ? *p
                         : bytesPerPixel == 2 ? filesafe::LoadU16(p)
                                              : filesafe::LoadU32(p);
      if (x >= picture.Width()) {
        Require(v == black);
      } else if (format == wpf32Bit) {
        Require(UnpackRGB(kMasks888, v) == picture.ColorInRow(source, x));  // kept exactly
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  TDIB picture;
  try {
    picture.LoadFromBytes(std::span<const uint8_t>(bytes, size));
  } catch (const EDIBError&) {
    return 0;
  }
  if (picture.Empty()) return 0;
  const bool fits =
      EntryWidth(picture.Width()) <= kMaxEntrySide && picture.Height() <= kMaxEntrySide;
  // Conversions cost time a pixel; of the huge pictures a few bytes can claim, only those
  // refused before any pixel is touched are taken.
  if (fits && uint64_t(picture.Width()) * uint64_t(picture.Height()) > (1u << 20)) return 0;
  NearestColor nearest(SystemPalette(), 256);
  for (int format : {wpf8Bit, wpf16Bit, wpf32Bit}) {
    TDIB entry;
    try {
      entry = PrepareEntryPicture(picture, format, SystemPalette(), &nearest);
    } catch (const EWILError&) {
      Require(!fits);
      continue;
    }
    Require(fits);
    CheckEntry(picture, entry, format, nearest);
  }
  return 0;
}
