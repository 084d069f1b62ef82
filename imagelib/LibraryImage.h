#pragma once
// A whole state of a library's files, told over the files as they are now: the data file as
// pieces, each either bytes held here or a run of the current data file, and the whole index.
// What a state shares with the current files costs a few numbers, not their bytes.

#include <cstdint>
#include <vector>

namespace imagelib {

struct TLibraryImage {
  struct Piece {
    bool own = false;   // the next `length` bytes of `bytes`; else the current file's run
    uint64_t from = 0;  // where the run begins in the current data file
    uint64_t length = 0;
  };
  std::vector<Piece> data;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> index;
};

}  // namespace imagelib
