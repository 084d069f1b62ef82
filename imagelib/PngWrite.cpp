#include "PngWrite.h"

#include <array>
#include <cstring>

#include "FileNames.h"
#include "Message.h"

namespace imagelib {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) c = CrcTable()[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  PutU32(out, uint32_t(body.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, Crc(out.data() + typeAt, body.size() + 4) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> EncodePng(const TDIB& picture) {
  // An empty entry becomes one transparent pixel, which the imports take as an empty entry.
  const bool empty = picture.Empty();
  const int w = empty ? 1 : picture.Width(), h = empty ? 1 : picture.Height();
  // Filter byte 0, then red, green, blue, alpha for each pixel, top row first.
  const size_t rowBytes = 1 + 4 * size_t(w);
  std::vector<uint8_t> raw(rowBytes * size_t(h));
  std::vector<RGB> colors(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    if (!empty) picture.RowColors(y, colors);
    uint8_t* row = raw.data() + size_t(y) * rowBytes;
    row[0] = 0;
    for (int x = 0; x < w; ++x) {
      const RGB c = colors[size_t(x)];
      uint8_t* p = row + 1 + 4 * size_t(x);
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      p[3] = c.r == 0 && c.g == 0 && c.b == 0 ? 0 : 255;
    }
  }
  // A zlib stream of stored blocks, with its Adler-32.
  std::vector<uint8_t> z{0x78, 0x01};
  constexpr size_t kBlock = 65535;
  for (size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
    const size_t n = std::min(kBlock, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n)), z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n)), z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(z, (b << 16) | a);

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, uint32_t(w));
  PutU32(ihdr, uint32_t(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

void SavePngFile(const TDIB& picture, const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = EncodePng(picture);
  WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace imagelib
