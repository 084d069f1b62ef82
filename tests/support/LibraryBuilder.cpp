#include "LibraryBuilder.h"

#include <fstream>
#include <stdexcept>

namespace fixtures {

std::array<uint8_t, 1024> TestPalette() {
  std::array<uint8_t, 1024> p{};
  for (int i = 1; i < 256; ++i) {
    p[4 * i] = uint8_t(i / 2);        // blue
    p[4 * i + 1] = uint8_t(255 - i);  // green
    p[4 * i + 2] = uint8_t(i);        // red
  }
  return p;
}

Bytes& Bytes::u8(uint8_t v) {
  data.push_back(v);
  return *this;
}
Bytes& Bytes::u16(uint16_t v) {
  return u8(uint8_t(v)).u8(uint8_t(v >> 8));
}
Bytes& Bytes::u32(uint32_t v) {
  return u16(uint16_t(v)).u16(uint16_t(v >> 16));
}
Bytes& Bytes::raw(const std::vector<uint8_t>& b) {
  data.insert(data.end(), b.begin(), b.end());
  return *this;
}
Bytes& Bytes::text(const std::string& s, size_t fieldSize) {
  for (size_t i = 0; i < fieldSize; ++i) data.push_back(i < s.size() ? uint8_t(s[i]) : 0);
  return *this;
}
Bytes& Bytes::zeros(size_t n) {
  data.insert(data.end(), n, 0);
  return *this;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {
fs::path IndexPath(const fs::path& wil, const std::string& name) {
  return wil.parent_path() / (name.empty() ? wil.stem().string() + ".WIX" : name);
}
}  // namespace

std::vector<int32_t> WriteRawLibrary(const fs::path& wil, const RawLibrary& lib) {
  const std::string title =
      lib.fileType == 0 ? "ILIB v1.0-WEMADE Entertainment inc." : "WEMADE Entertainment inc.";
  std::vector<int> slots = lib.slotEntries;
  if (slots.empty()) {
    for (size_t i = 0; i < lib.entries.size(); ++i) slots.push_back(int(i));
  }
  const int32_t count = lib.imageCount.value_or(int32_t(slots.size()));
  Bytes data;
  data.u8(uint8_t(title.size())).text(title, 43).i32(count).i32(lib.colorCount).zeros(4);
  if (lib.fileType == 1) data.zeros(4);
  data.raw(std::vector<uint8_t>(lib.palette.begin(), lib.palette.end()));
  std::vector<int32_t> stored;
  for (const RawEntry& e : lib.entries) {
    stored.push_back(int32_t(data.size()));
    data.i16(e.width).i16(e.height).i16(e.x).i16(e.y);
    if (lib.fileType == 1) data.i16(e.x).i16(e.y);
    data.raw(e.pixels);
    for (size_t k = 0; k < lib.gapAfterEntry; ++k) data.u8(uint8_t(0xE0 + k));
  }
  WriteFile(wil, data.data);
  std::vector<int32_t> offsets;
  for (int s : slots) offsets.push_back(stored.at(size_t(s)));
  if (lib.writeIndex) {
    Bytes index;
    index.text("WEMADE Entertainment inc.", 44)
        .i32(lib.indexCount.value_or(int32_t(offsets.size())));
    if (lib.fileType == 1) index.zeros(4);
    for (int32_t o : offsets) index.i32(o);
    index.raw(lib.indexTail);
    WriteFile(IndexPath(wil, lib.indexName), index.data);
  }
  return offsets;
}

std::vector<uint16_t> RleStream(const std::vector<std::vector<uint16_t>>& rows,
                                bool leadingRecord) {
  std::vector<uint16_t> s;
  if (leadingRecord) s.push_back(0);
  for (const auto& row : rows) {
    s.push_back(uint16_t(2 + row.size()));
    s.push_back(0xC1);
    s.push_back(uint16_t(row.size()));
    s.insert(s.end(), row.begin(), row.end());
  }
  return s;
}

std::vector<int32_t> WriteRleLibrary(const fs::path& wil, const std::vector<RleEntry>& entries,
                                     int skippedSlots, int32_t colorCountField) {
  Bytes data;
  data.zeros(2).text("ILIB v1.0-WEMADE", 17).zeros(9);  // 28 bytes
  data.zeros(20).i32(colorCountField).zeros(4);         // up to 56, FileColorCount at 48
  std::vector<int32_t> offsets;
  for (const RleEntry& e : entries) {
    if (e.empty) {
      offsets.push_back(0);
      continue;
    }
    offsets.push_back(int32_t(data.size()));
    data.i16(e.width).i16(e.height).i16(e.x).i16(e.y).zeros(5).i32(int32_t(e.stream.size()));
    for (uint16_t w : e.stream) data.u16(w);
  }
  WriteFile(wil, data.data);
  Bytes index;
  index.zeros(20).i32(int32_t(offsets.size() + skippedSlots));
  for (int i = 0; i < skippedSlots; ++i) index.i32(-1);
  for (int32_t o : offsets) index.i32(o);
  WriteFile(IndexPath(wil, ""), index.data);
  return offsets;
}

void WriteWis(const fs::path& wis, const std::vector<WisEntry>& entries) {
  Bytes data;
  data.zeros(512);  // whatever precedes the first entry
  std::vector<std::pair<int32_t, int32_t>> table;
  for (const WisEntry& e : entries) {
    const int32_t offset = int32_t(data.size());
    data.u8(e.runLength ? 1 : 0).zeros(3).i16(e.width).i16(e.height).i16(e.x).i16(e.y).raw(e.data);
    table.emplace_back(offset, int32_t(data.size()) - offset);
  }
  const int32_t tableStart = int32_t(data.size());
  for (auto [o, l] : table) data.i32(o).i32(l).i32(0);
  // The closing record locates the table: its offset + length is the table's start.
  data.i32(tableStart - 100).i32(100).i32(0);
  WriteFile(wis, data.data);
}

void WriteHair(const fs::path& path, const std::array<uint8_t, 1024>& palette) {
  Bytes data;
  data.zeros(56).raw(std::vector<uint8_t>(palette.begin(), palette.end()));
  WriteFile(path, data.data);
}

std::vector<uint8_t> Bmp(const BmpSpec& s) {
  Bytes info;
  info.u32(s.headerSize);
  if (s.headerSize == 12) {
    info.u16(uint16_t(s.width)).u16(uint16_t(s.height)).u16(1).u16(s.depth);
  } else {
    info.i32(s.width).i32(s.height).u16(1).u16(s.depth).u32(s.compression);
    info.u32(s.imageSizeField.value_or(uint32_t(s.pixels.size())))
        .zeros(8)
        .u32(s.usedColors)
        .u32(0);
    if (s.headerSize >= 108) {
      info.u32(s.masks[0]).u32(s.masks[1]).u32(s.masks[2]).u32(0);
      info.zeros(s.headerSize - info.size());
    } else if (s.headerSize > 40) {
      info.zeros(s.headerSize - 40);
    }
  }
  if (s.compression == 3 && s.headerSize == 40)
    info.u32(s.masks[0]).u32(s.masks[1]).u32(s.masks[2]);
  std::vector<std::array<uint8_t, 3>> colors = s.colors;
  if (colors.empty() && s.usedColors == 0 && s.depth <= 8) colors.resize(size_t(1) << s.depth);
  for (const auto& c : colors) {
    info.u8(c[0]).u8(c[1]).u8(c[2]);
    if (s.headerSize != 12) info.u8(0);
  }
  Bytes file;
  file.u8('B').u8('M').u32(uint32_t(14 + info.size() + s.pixels.size())).u32(0);
  file.u32(uint32_t(14 + info.size())).raw(info.data).raw(s.pixels);
  return file.data;
}

}  // namespace fixtures
