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

}  // namespace imagelib
