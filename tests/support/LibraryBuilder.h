#pragma once
// Writes image libraries of every layout, and bitmaps, from compact descriptions,
// so tests can make exactly the bytes a case needs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

namespace fs = std::filesystem;

// A palette whose entries differ from each other: entry i = (red i, green 255 - i, blue i / 2),
// with entry 0 black.
std::array<uint8_t, 1024> TestPalette();

// Little-endian byte builder.
class Bytes {
 public:
  Bytes& u8(uint8_t v);
  Bytes& u16(uint16_t v);
  Bytes& u32(uint32_t v);
  Bytes& i16(int16_t v) { return u16(uint16_t(v)); }
  Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
  Bytes& raw(const std::vector<uint8_t>& b);
  Bytes& text(const std::string& s, size_t fieldSize);  // padded with zeros
  Bytes& zeros(size_t n);
  size_t size() const { return data.size(); }
  std::vector<uint8_t> data;
};

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const fs::path& path);

// FileType 0 and 1 ("raw" entries).
struct RawEntry {
  int16_t width = 0, height = 0, x = 0, y = 0;
  std::vector<uint8_t> pixels;  // as stored: rows bottom first
};
struct RawLibrary {
  int fileType = 0;  // 0 or 1
  int32_t colorCount = 256;
  std::array<uint8_t, 1024> palette = TestPalette();
  std::vector<RawEntry> entries;  // in the order they are stored
  // Slot i of the index lists stored entry slotEntries[i] (any order, any repeats, as other tools
  // leave libraries); empty: one slot per entry, in stored order.
  std::vector<int> slotEntries;
  size_t gapAfterEntry = 0;           // bytes no slot lists after each stored entry
  std::vector<uint8_t> indexTail;     // bytes after the index's table
  std::optional<int32_t> imageCount;  // data-file count, when it should differ
  std::optional<int32_t> indexCount;  // index-file count, when it should differ
  bool writeIndex = true;
  std::string indexName;  // default: base name + ".WIX"
};
// Writes LIB (.wil) and its index; returns the slots' data offsets.
std::vector<int32_t> WriteRawLibrary(const fs::path& wil, const RawLibrary& lib);

// FileType 2: 16-bit run-length rows.
struct RleEntry {
  int16_t width = 0, height = 0, x = 0, y = 0;
  std::vector<uint16_t> stream;  // row records as stored
  bool empty = false;            // index slot 0, no data
};
// A stream with one record of one 0xC1 command per row. With leadingRecord, a first
// record that the decoder does not show comes before the rows.
std::vector<uint16_t> RleStream(const std::vector<std::vector<uint16_t>>& rows, bool leadingRecord);
std::vector<int32_t> WriteRleLibrary(const fs::path& wil, const std::vector<RleEntry>& entries,
                                     int skippedSlots = 0, int32_t colorCountField = 0);

// FileType 3.
struct WisEntry {
  bool runLength = false;
  int16_t width = 0, height = 0, x = 0, y = 0;
  std::vector<uint8_t> data;  // pixel bytes as stored (top row first)
};
void WriteWis(const fs::path& wis, const std::vector<WisEntry>& entries);
// A file whose palette at offset 56 is `palette`, for .wis files beside it.
void WriteHair(const fs::path& path, const std::array<uint8_t, 1024>& palette);

// BMP files.
struct BmpSpec {
  int32_t width = 1, height = 1;  // negative height: top-down
  uint16_t depth = 24;
  uint32_t headerSize = 40;  // 12, 40, 108, 124 (or anything, to test refusal)
  uint32_t compression = 0;
  uint32_t usedColors = 0;
  std::array<uint32_t, 3> masks{0, 0, 0};      // written when compression is 3
  std::vector<std::array<uint8_t, 3>> colors;  // b, g, r
  std::vector<uint8_t> pixels;                 // as stored
  std::optional<uint32_t> imageSizeField;
};
std::vector<uint8_t> Bmp(const BmpSpec& spec);

}  // namespace fixtures
