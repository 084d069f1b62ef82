#pragma once
// The byte layouts of image libraries: header recognition and the two
// compressed entry encodings, as pure functions over byte spans.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace imagelib {

inline constexpr std::string_view kTitleType0 = "ILIB v1.0-WEMADE Entertainment inc.";
inline constexpr std::string_view kTitleType1 = "WEMADE Entertainment inc.";
inline constexpr std::string_view kTitleType2 = "ILIB v1.0-WEMADE";

inline constexpr int kDataHeaderSize = 56;
inline constexpr int kPaletteBytes = 1024;
inline constexpr int kType1FirstEntry = 1084;
inline constexpr int kRleEntryHeaderSize = 17;
inline constexpr int kWisEntryHeaderSize = 12;

// The bytes of an entry as this editor writes it: width, height, X, Y (for FileType 1 X and
// Y once more), then the pixels.
std::vector<uint8_t> EntryRecord(int fileType, int16_t width, int16_t height, int16_t x, int16_t y,
                                 const uint8_t* pixels, size_t length);

// FileType 0, 1 or 2 of a data file from its first 56 bytes (zeros past the end of a short
// file), or -1 when it is not a library.
int RecognizeDataHeader(std::span<const uint8_t, kDataHeaderSize> header);

// Pixel bytes of a .wis entry into `out`: padded rows of `paddedRow` bytes, top row first.
// Surplus data is dropped; bytes not reached keep their value.
void DecodeWisPixels(std::span<const uint8_t> data, bool runLength, int width, int paddedRow,
                     std::span<uint8_t> out);

// A FileType 2 pixel stream (little-endian 16-bit words) into `rows`, height rows of
// `rowStride` bytes, top row first, 16-bit pixels. Reads records 0 to height and places
// record r on row r - 1, never past the stream or a record's end.
void DecodeRleRowStream(std::span<const uint8_t> stream, int width, int height, uint8_t* topRow,
                        std::ptrdiff_t rowStride);

// FileType 2 pixels (16-bit, `width` a row, top row first) as the pixel stream the decoder
// reads whole: a first record it does not show, then one record per row, black runs as skips
// and the rest as pixel commands. Trailing black of a row is left to the decoder's zeros.
std::vector<uint16_t> EncodeRleRows(std::span<const uint16_t> pixels, int width, int height);

// A .wis file's entry table, written where its entries end (`tableAt`): a record of each
// slot's offset and length, then the record that locates the table, the last stored
// entry's (whose end is where the table starts) or, without one, the table's start itself.
std::vector<uint8_t> WisTableBytes(std::span<const int32_t> offsets,
                                   std::span<const uint32_t> lengths, uint64_t tableAt);

// .wis run-length commands for `width` x `height` palette indices (top row first, no filler;
// the decoder adds each row's filler itself).
std::vector<uint8_t> EncodeWisRunLength(std::span<const uint8_t> pixels, int width, int height);

// Where the first entry of a library of this layout lies, as the writers put it.
uint64_t FirstEntryAt(int fileType);

// An entry found by walking a data file from its first entry.
struct TWalkedEntry {
  int32_t offset = 0;
  uint32_t length = 0;  // header and pixels
};
struct TEntryWalkResult {
  std::vector<TWalkedEntry> entries;  // in stored order, each right after the one before
  uint64_t end = 0;                   // where the walk stopped: the file's size when it read all
};
// Reads `length` bytes at `offset` into `out`, returning how many there were.
using TReadAt = size_t (*)(void* context, uint64_t offset, uint8_t* out, size_t length);
// Walks the entries of a FileType 0, 1 or 2 data file of `fileSize` bytes, each header checked
// against the file's size and the pixel length it implies (and the sides a reader shows); the
// walk stops at the first place that cannot be an entry. A FileType 2 walk starts after the
// 28-byte header or after 56 bytes, whichever leads further.
TEntryWalkResult WalkEntries(int fileType, int bytesPerPixel, uint64_t fileSize, TReadAt read,
                             void* context);
// The same walk from `start`, for a walk that goes on past bytes it could not read, at an
// entry an index lists there.
TEntryWalkResult WalkEntriesFrom(uint64_t start, int fileType, int bytesPerPixel,
                                 uint64_t fileSize, TReadAt read, void* context);

}  // namespace imagelib
