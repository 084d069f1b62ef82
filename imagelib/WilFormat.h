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

}  // namespace imagelib
