// Writes large image libraries for the benchmarks, streaming, without holding them in memory.
//   genlib raw8 LIB MEGABYTES      FileType 0, 256 colours, entries of 64..252 x 64..252
//   genlib small8 LIB MEGABYTES    FileType 0, 256 colours, entries of 16..128 x 16..128, as
//                                  real libraries of sprites hold them
//   genlib scattered8 LIB MB       as small8, laid out as other tools leave libraries: the
//                                  index lists the entries in reverse stored order, and every
//                                  20th slot lists slot 0's entry again
//   genlib rle LIB MEGABYTES       FileType 2, 16-bit run-length rows, entries of 16..128 a side
//   genlib count LIB N SIDE        FileType 0, N entries of SIDE x SIDE
//   genlib bitmaps DIR N SIDE      N 24-bit sprite-like bitmaps of SIDE x SIDE
//   genlib palette OUT.bmp         the libraries' palette as a 16 x 16 24-bit bitmap
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ByteIO.h"
#include "DIB.h"
#include "WilFormat.h"

namespace {

uint32_t state = 2463534242u;
uint32_t Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

class Writer {
 public:
  explicit Writer(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  void Bytes(const void* p, size_t n) {
    out_.write(static_cast<const char*>(p), std::streamsize(n));
    pos_ += n;
  }
  void U16(uint16_t v) {
    uint8_t b[2];
    filesafe::StoreU16(b, v);
    Bytes(b, 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    filesafe::StoreU32(b, v);
    Bytes(b, 4);
  }
  void Zeros(size_t n) {
    static const std::vector<uint8_t> zeros(4096, 0);
    while (n) {
      const size_t k = std::min(n, zeros.size());
      Bytes(zeros.data(), k);
      n -= k;
    }
  }
  uint64_t Position() const { return pos_; }
  bool Ok() const { return bool(out_); }

 private:
  std::ofstream out_;
  uint64_t pos_ = 0;
};

std::string IndexPath(const std::string& lib) {
  return lib.substr(0, lib.rfind('.')) + ".WIX";
}

void WriteIndex(const std::string& lib, const std::vector<uint32_t>& offsets, bool rle) {
  Writer ix(IndexPath(lib));
  if (rle) {
    ix.Zeros(20);
  } else {
    ix.Zeros(44);
  }
  ix.U32(uint32_t(offsets.size()));
  for (uint32_t o : offsets) ix.U32(o);
}

imagelib::RGB PaletteColour(int i) {
  return {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i)};
}

void RawHeader(Writer& w, uint32_t count) {
  const std::string title(imagelib::kTitleType0);
  uint8_t header[56] = {};
  header[0] = uint8_t(title.size());
  std::copy(title.begin(), title.end(), header + 1);
  filesafe::StoreU32(header + 44, count);
  filesafe::StoreU32(header + 48, 256);
  w.Bytes(header, sizeof header);
  for (int i = 0; i < 256; ++i) {
    const imagelib::RGB c = PaletteColour(i);
    const uint8_t e[4] = {c.b, c.g, c.r, 0};
    w.Bytes(e, 4);
  }
}

// Entry sides drawn from [low, high] in steps of 4: widths as every writer stores them.
struct Sides {
  int low, high;
  int Side() const { return low + 4 * int(Next() % uint32_t((high - low) / 4 + 1)); }
};

int Raw(const std::string& lib, uint64_t bytes, Sides sides, uint64_t fixedCount,
        bool scattered = false) {
  // The count is patched in at the end, once known.
  Writer w(lib);
  RawHeader(w, 0);
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> pixels;
  while (fixedCount ? offsets.size() < fixedCount : w.Position() < bytes) {
    const int width = sides.Side();
    const int height = sides.Side();
    offsets.push_back(uint32_t(w.Position()));
    w.U16(uint16_t(width));
    w.U16(uint16_t(height));
    w.U16(uint16_t(Next() % 200 - 100));
    w.U16(uint16_t(Next() % 200 - 100));
    pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); i += 4) filesafe::StoreU32(pixels.data() + i, Next());
    w.Bytes(pixels.data(), pixels.size());
  }
  if (!w.Ok()) return 1;
  std::fstream patch(lib, std::ios::binary | std::ios::in | std::ios::out);
  uint8_t count[4];
  filesafe::StoreU32(count, uint32_t(offsets.size()));
  patch.seekp(44);
  patch.write(reinterpret_cast<const char*>(count), 4);
  if (scattered) {
    std::reverse(offsets.begin(), offsets.end());
    for (size_t i = 19; i < offsets.size(); i += 20) offsets[i] = offsets[0];
  }
  WriteIndex(lib, offsets, false);
  std::printf("%zu entries\n", offsets.size());
  return 0;
}

int Rle(const std::string& lib, uint64_t bytes, Sides sides) {
  Writer w(lib);
  uint8_t header[56] = {};
  std::copy(imagelib::kTitleType2.begin(), imagelib::kTitleType2.end(), header + 2);
  w.Bytes(header, sizeof header);
  std::vector<uint32_t> offsets;
  std::vector<uint16_t> stream;
  while (w.Position() < bytes) {
    const int width = sides.Side(), height = sides.Side();
    stream.clear();
    stream.push_back(0);  // the record before the first row
    for (int row = 0; row < height; ++row) {
      const size_t start = stream.size();
      stream.push_back(0);
      int x = 0;
      while (x < width) {
        const int run = std::min(width - x, 1 + int(Next() % 40));
        if (Next() % 3 == 0) {
          stream.push_back(0xC0);
          stream.push_back(uint16_t(run));
        } else {
          stream.push_back(0xC1);
          stream.push_back(uint16_t(run));
          for (int i = 0; i < run; ++i) stream.push_back(uint16_t(Next()));
        }
        x += run;
      }
      stream[start] = uint16_t(stream.size() - start - 1);
    }
    offsets.push_back(uint32_t(w.Position()));
    w.U16(uint16_t(width));
    w.U16(uint16_t(height));
    w.U16(0);
    w.U16(0);
    w.Zeros(5);
    w.U32(uint32_t(stream.size()));
    for (uint16_t v : stream) w.U16(v);
  }
  if (!w.Ok()) return 1;
  WriteIndex(lib, offsets, true);
  std::printf("%zu entries\n", offsets.size());
  return 0;
}

// Shaded shapes on a black ground with a little noise, as sprites look.
int Bitmaps(const std::string& dir, int count, int side) {
  for (int n = 0; n < count; ++n) {
    imagelib::TDIB dib;
    dib.Resize(side, side, 24);
    const int cx = side / 2 + int(Next() % 16) - 8, cy = side / 2 + int(Next() % 16) - 8;
    const int radius = side / 4 + int(Next() % (side / 4));
    for (int y = 0; y < side; ++y) {
      uint8_t* row = dib.ScanLine(y);
      for (int x = 0; x < side; ++x) {
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > radius * radius) continue;
        const int noise = int(Next() % 9) - 4;
        row[3 * x] = uint8_t(std::clamp(40 + 2 * x + noise, 0, 255));
        row[3 * x + 1] = uint8_t(std::clamp(60 + y + n % 50 + noise, 0, 255));
        row[3 * x + 2] = uint8_t(std::clamp(200 - x + noise, 0, 255));
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "/%05d.bmp", n);
    dib.SaveToFile(dir + name);
  }
  return 0;
}

int Palette(const std::string& out) {
  imagelib::TDIB dib;
  dib.Resize(16, 16, 24);
  for (int i = 0; i < 256; ++i) {
    const imagelib::RGB c = PaletteColour(i);
    uint8_t* p = dib.ScanLine(i / 16) + 3 * (i % 16);
    p[0] = c.b, p[1] = c.g, p[2] = c.r;
  }
  dib.SaveToFile(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const auto megabytes = [&] { return std::strtoull(argv[3], nullptr, 10) << 20; };
  if (mode == "raw8" && argc == 4) return Raw(argv[2], megabytes(), {64, 252}, 0);
  if (mode == "small8" && argc == 4) return Raw(argv[2], megabytes(), {16, 128}, 0);
  if (mode == "scattered8" && argc == 4) return Raw(argv[2], megabytes(), {16, 128}, 0, true);
  if (mode == "rle" && argc == 4) return Rle(argv[2], megabytes(), {16, 128});
  if (mode == "count" && argc == 5) {
    const int side = std::atoi(argv[4]);
    return Raw(argv[2], 0, {side, side}, std::strtoull(argv[3], nullptr, 10));
  }
  if (mode == "bitmaps" && argc == 5)
    return Bitmaps(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (mode == "palette" && argc == 3) return Palette(argv[2]);
  std::fprintf(stderr,
               "usage: genlib raw8 LIB MB | small8 LIB MB | scattered8 LIB MB | rle LIB MB | count "
               "LIB N SIDE | bitmaps DIR N SIDE |"
               " palette OUT.bmp\n");
  return 2;
}
