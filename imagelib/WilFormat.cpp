#include "WilFormat.h"

#include <algorithm>
#include <cstring>

#include "ByteIO.h"

namespace imagelib {

namespace {
bool TitleIs(std::span<const uint8_t, kDataHeaderSize> h, std::string_view title) {
  // The length byte is part of the comparison.
  return h[0] == title.size() && std::memcmp(h.data() + 1, title.data(), title.size()) == 0;
}
}  // namespace

std::vector<uint8_t> EntryRecord(int fileType, int16_t width, int16_t height, int16_t x, int16_t y,
                                 const uint8_t* pixels, size_t length) {
  const size_t header = fileType == 1 ? 12 : 8;
  std::vector<uint8_t> bytes(header + length);
  filesafe::StoreU16(bytes.data(), uint16_t(width));
  filesafe::StoreU16(bytes.data() + 2, uint16_t(height));
  for (size_t at = 4; at < header; at += 4) {
    filesafe::StoreU16(bytes.data() + at, uint16_t(x));
    filesafe::StoreU16(bytes.data() + at + 2, uint16_t(y));
  }
  if (length) std::memcpy(bytes.data() + header, pixels, length);
  return bytes;
}

int RecognizeDataHeader(std::span<const uint8_t, kDataHeaderSize> h) {
  if (TitleIs(h, kTitleType0)) return 0;
  if (TitleIs(h, kTitleType1)) return 1;
  // Zero-terminated text from offset 2 within the first 28 bytes.
  const uint8_t* text = h.data() + 2;
  if (std::memcmp(text, kTitleType2.data(), kTitleType2.size()) == 0 &&
      text[kTitleType2.size()] == 0) {
    return 2;
  }
  return -1;
}

void DecodeWisPixels(std::span<const uint8_t> data, bool runLength, int width, int paddedRow,
                     std::span<uint8_t> out) {
  if (!runLength) {
    std::memcpy(out.data(), data.data(), std::min(data.size(), out.size()));
    return;
  }
  size_t pos = 0;
  int column = 0;
  const int filler = paddedRow - width;
  auto emit = [&](uint8_t b) {
    if (pos >= out.size()) return false;
    out[pos++] = b;
    if (++column == width) {
      column = 0;
      for (int i = 0; i < filler && pos < out.size(); ++i) out[pos++] = 0;
    }
    return true;
  };
  size_t i = 0;
  while (i < data.size()) {
    const uint8_t n = data[i++];
    if (n == 0) {
      if (i >= data.size()) break;
      const size_t count = data[i++];
      for (size_t j = 0; j < count && i < data.size(); ++j) {
        if (!emit(data[i++])) return;
      }
    } else {
      if (i >= data.size()) break;
      const uint8_t b = data[i++];
      for (int j = 0; j < n; ++j) {
        if (!emit(b)) return;
      }
    }
  }
}

void DecodeRleRowStream(std::span<const uint8_t> stream, int width, int height, uint8_t* topRow,
                        std::ptrdiff_t rowStride) {
  const size_t words = stream.size() / 2;
  auto word = [&](size_t i) { return filesafe::LoadU16(stream.data() + 2 * i); };
  size_t pos = 0;
  for (int record = 0; record <= height && pos < words; ++record) {
    const size_t length = word(pos++);
    const size_t end = std::min(words, pos + length);
    uint8_t* row = record >= 1 ? topRow + (record - 1) * rowStride : nullptr;
    size_t p = pos;
    size_t x = 0;
    while (p + 1 < end) {
      const uint16_t code = word(p);
      const size_t count = word(p + 1);
      p += 2;
      if (code == 0xC0) {
        x += count;
      } else if (code >= 0xC1 && code <= 0xC3) {
        const size_t take = std::min(count, end - p);
        if (row && x < size_t(width)) {
          const size_t shown = std::min(take, size_t(width) - x);
          std::memcpy(row + 2 * x, stream.data() + 2 * p, 2 * shown);
        }
        p += take;
        x += take;
      } else {
        break;  // unknown code: the rest of this record is not ours to read
      }
    }
    pos = end;
  }
}

std::vector<uint16_t> EncodeRleRows(std::span<const uint16_t> pixels, int width, int height) {
  std::vector<uint16_t> out;
  out.push_back(0);  // the record the decoder reads first and does not show
  for (int r = 0; r < height; ++r) {
    const uint16_t* row = pixels.data() + size_t(r) * size_t(width);
    int end = width;
    while (end > 0 && row[end - 1] == 0) --end;
    const size_t lengthAt = out.size();
    out.push_back(0);
    for (int x = 0; x < end;) {
      const bool black = row[x] == 0;
      int run = x;
      while (run < end && (row[run] == 0) == black) ++run;
      out.push_back(black ? 0xC0 : 0xC1);
      out.push_back(uint16_t(run - x));
      if (!black) out.insert(out.end(), row + x, row + run);
      x = run;
    }
    // A row of at most 1000 pixels takes under 2600 words: well inside the 16-bit length.
    out[lengthAt] = uint16_t(out.size() - lengthAt - 1);
  }
  return out;
}

std::vector<uint8_t> EncodeWisRunLength(std::span<const uint8_t> pixels, int width, int height) {
  const size_t n = size_t(width) * size_t(height);
  std::vector<uint8_t> out;
  size_t literalAt = 0, literals = 0;  // an open "0, n, bytes" command
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 255 && pixels[i + run] == pixels[i]) ++run;
    if (run >= 3) {
      literals = 0;
      out.push_back(uint8_t(run));
      out.push_back(pixels[i]);
      i += run;
      continue;
    }
    if (literals == 0 || literals == 255) {
      out.push_back(0);
      literalAt = out.size();
      out.push_back(0);
      literals = 0;
    }
    out.push_back(pixels[i++]);
    out[literalAt] = uint8_t(++literals);
  }
  return out;
}

uint64_t FirstEntryAt(int fileType) {
  switch (fileType) {
    case 0:
      return kDataHeaderSize + kPaletteBytes;
    case 1:
      return kType1FirstEntry;
    default:
      // Past the 28 bytes the layout needs, up to where the readers stop reading a header, with
      // FileColorCount at 48 as other writers leave it.
      return kDataHeaderSize;
  }
}

namespace {
// Whether the bytes from `at` to the end of the file are all zero.
bool ZerosToTheEnd(uint64_t at, uint64_t fileSize, TReadAt read, void* context) {
  uint8_t chunk[1 << 14];
  while (at < fileSize) {
    const size_t n = size_t(std::min<uint64_t>(sizeof chunk, fileSize - at));
    if (read(context, at, chunk, n) != n) return false;
    if (std::any_of(chunk, chunk + n, [](uint8_t b) { return b != 0; })) return false;
    at += n;
  }
  return true;
}

TEntryWalkResult WalkFrom(uint64_t at, int fileType, int bytesPerPixel, uint64_t fileSize,
                          TReadAt read, void* context) {
  TEntryWalkResult result;
  const bool rle = fileType == 2;
  const size_t headerSize = rle ? kRleEntryHeaderSize : fileType == 1 ? 12 : 8;
  const int limit = rle ? 1000 : 2000;  // the sides the readers show
  uint8_t h[kRleEntryHeaderSize];
  while (at < fileSize && at + headerSize <= fileSize && at <= uint64_t(INT32_MAX)) {
    if (read(context, at, h, headerSize) != headerSize) break;
    const int w = filesafe::LoadI16(h), ht = filesafe::LoadI16(h + 2);
    if (w < 0 || ht < 0 || w > limit || ht > limit) break;
    // A side of 0 is an empty entry in FileType 0 and 1, its header alone, as the readers
    // take it; a FileType 2 blank is a slot of no record, so such a header is none.
    const bool empty = w == 0 || ht == 0;
    if (rle && empty) break;
    // Zeros that run to the end of the file, more of them than one empty entry takes, are
    // filler (a file grown and never written, as after a crash), not a row of empty entries.
    if (empty && fileSize - at > headerSize &&
        std::all_of(h, h + headerSize, [](uint8_t b) { return b == 0; }) &&
        ZerosToTheEnd(at + headerSize, fileSize, read, context)) {
      break;
    }
    uint64_t pixels = 0;
    if (rle) {
      const int32_t words = filesafe::LoadI32(h + 13);
      if (words < 0) break;
      pixels = uint64_t(words) * 2;
    } else if (!empty) {
      pixels = uint64_t(w) * uint64_t(ht) * uint64_t(bytesPerPixel);
    }
    const uint64_t length = headerSize + pixels;
    if (length > fileSize - at || length > UINT32_MAX) break;
    result.entries.push_back({int32_t(at), uint32_t(length)});
    at += length;
  }
  result.end = std::min(at, fileSize);
  return result;
}
}  // namespace

TEntryWalkResult WalkEntriesFrom(uint64_t start, int fileType, int bytesPerPixel, uint64_t fileSize,
                                 TReadAt read, void* context) {
  return WalkFrom(start, fileType, bytesPerPixel, fileSize, read, context);
}

TEntryWalkResult WalkEntries(int fileType, int bytesPerPixel, uint64_t fileSize, TReadAt read,
                             void* context) {
  if (fileType != 2) {
    return WalkFrom(FirstEntryAt(fileType), fileType, bytesPerPixel, fileSize, read, context);
  }
  // FileType 2 files put their first entry right after the 28-byte header or after a header of
  // 56 bytes: the start that leads further is the one.
  TEntryWalkResult after28 = WalkFrom(28, 2, bytesPerPixel, fileSize, read, context);
  TEntryWalkResult after56 = WalkFrom(kDataHeaderSize, 2, bytesPerPixel, fileSize, read, context);
  return after56.end > after28.end ? after56 : after28;
}

std::vector<uint8_t> WisTableBytes(std::span<const int32_t> offsets,
                                   std::span<const uint32_t> lengths, uint64_t tableAt) {
  std::vector<uint8_t> records(12 * (offsets.size() + 1), 0);
  int32_t lastAt = int32_t(tableAt);
  uint32_t lastLength = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    filesafe::StoreU32(records.data() + 12 * i, uint32_t(offsets[i]));
    filesafe::StoreU32(records.data() + 12 * i + 4, lengths[i]);
    if (lengths[i] > 0 && uint64_t(offsets[i]) + lengths[i] == tableAt) {
      lastAt = offsets[i];
      lastLength = lengths[i];
    }
  }
  filesafe::StoreU32(records.data() + 12 * offsets.size(), uint32_t(lastAt));
  filesafe::StoreU32(records.data() + 12 * offsets.size() + 4, lastLength);
  return records;
}

}  // namespace imagelib
