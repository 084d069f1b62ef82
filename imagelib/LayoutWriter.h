#pragma once
// A new library of any layout, built entry by entry beside its target and put in place whole
// through LibraryRewrite: FileType 0 and 1 raw entries (8 or 16 bits), FileType 2 run-length
// rows, and .wis files with their entry table at the end.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "ColorTable.h"

namespace imagelib {

class LibraryRewrite;

struct TLayoutShape {
  int fileType = 0;      // 0, 1, 2 or 3
  int32_t colors = 256;  // 256 or 65536 (FileType 2: 65536; .wis: 256)
  ColorTable palette{};  // the data file's palette block (FileType 0 and 1)
};

// An entry's pixels, top row first, `width` a row: palette indices for 256-colour layouts,
// 5-6-5 values for 65536-colour ones.
struct TEntryPixels {
  int width = 0, height = 0;
  int16_t x = 0, y = 0;
  std::vector<uint16_t> values;
};

// An entry's record in a layout's own encoding, header and pixels: FileType 0 and 1 raw rows
// (bottom first, exactly as many bytes as the pixels take), FileType 2 run-length rows, .wis
// raw or run-length bytes, whichever is shorter. EWILError when the entry is larger than the
// layout's readers show.
std::vector<uint8_t> LayoutRecord(int fileType, int32_t colors, const TEntryPixels& entry);

class TDIB;
// A picture in a library's entry format (8-bit palette indices, or 16-bit 5-6-5) as entry
// pixels with the offsets given.
TEntryPixels EntryPixelsOf(const TDIB& picture, int16_t x, int16_t y);

class TLayoutWriter {
 public:
  // Takes the target's lock and starts the new files.
  TLayoutWriter(const std::filesystem::path& dataFile, const TLayoutShape& shape);
  ~TLayoutWriter();
  TLayoutWriter(const TLayoutWriter&) = delete;
  TLayoutWriter& operator=(const TLayoutWriter&) = delete;

  // Writes an entry's record and returns where it lies; AddSlot lists it (once or more).
  int32_t WriteEntry(const TEntryPixels& entry);
  // The blank entry of the layout: a FileType 2 slot of 0, else the editor's empty entry.
  int32_t WriteBlank();
  void AddSlot(int32_t offset);
  // Both counts and the index (or the .wis table) written, then the files put in place.
  void Commit();

  static const char* RefusalOf(const TLayoutShape& shape);  // null when the shape can be written

 private:
  void Append(const std::vector<uint8_t>& bytes);
  TLayoutShape shape_;
  std::unique_ptr<LibraryRewrite> rewrite_;
  std::vector<int32_t> slots_;
  std::vector<std::pair<int32_t, uint32_t>> records_;  // .wis: offset and length of each record
  std::vector<uint8_t> pending_;
  uint64_t size_ = 0;
};

}  // namespace imagelib
