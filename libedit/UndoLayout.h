#pragma once
// How a library's files lie, kept for taking a change back where writing the entries back
// one by one would not give the same bytes: entries stored out of order, slots sharing bytes,
// bytes between entries, an index longer than its table. A sketch is one state of the files:
// the bytes a change gives up (the entries of its range, whatever lies between entries, the
// headers and the index) are held; the entries it keeps are named by slot, to be found in the
// other state once the change is made. So a sketch costs what the change replaced, and a few
// numbers for each entry it kept.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "LibraryImage.h"
#include "mywil.h"

namespace libedit {

struct LayoutSketch {
  struct Piece {
    int32_t slot = -1;  // -1: the next `length` bytes of `bytes`
    uint64_t skip = 0;  // else bytes [skip, skip + length) of that slot's entry
    uint64_t length = 0;
  };
  std::vector<Piece> pieces;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> index;
};

// The open library's files, every slot outside first..first+count-1 kept; with pixelsKept the
// slots of the range keep their pixels too, and only their headers are held.
// std::length_error when more than `budget` bytes would be held, std::runtime_error when an
// entry is not wholly in the file.
LayoutSketch Sketch(imagelib::TWIL& wil, int32_t first, int32_t count, bool pixelsKept,
                    size_t budget);

// The sketch told over the other state of the library, whose slots lie at `offsets` in a data
// file of `fileSize` bytes: slot i of the sketch is slot toOther(i) there. std::runtime_error
// when a kept entry is not there.
imagelib::TLibraryImage Resolve(LayoutSketch sketch, std::span<const int32_t> offsets,
                                uint64_t fileSize, const std::function<int32_t(int32_t)>& toOther);

// The index file and the bytes of entries first..first+count-1 as they are now, in one number;
// std::runtime_error when an entry is not wholly in the file.
uint64_t Fingerprint(imagelib::TWIL& wil, int32_t first, int32_t count);

// Where entry `slot` lies and how long its header and whole record are; std::runtime_error
// when it is not wholly in the file.
struct EntryBytes {
  uint64_t at = 0, header = 0, length = 0;
};
EntryBytes EntryBytesOf(imagelib::TWIL& wil, int32_t slot);

// Entry `slot`'s record as stored.
std::vector<uint8_t> RecordBytes(imagelib::TWIL& wil, int32_t slot);

// The whole index file.
std::vector<uint8_t> IndexBytes(const imagelib::TWIL& wil);

}  // namespace libedit
