#pragma once
// The .MB file beside a table, where memo, formatted memo, blob, OLE and graphic fields keep
// what does not fit in their records. Such a field ends in 10 bytes that point into it: the
// offset of the item's block (its low byte the item's slot in a block of small items, or
// 0xFF for an item with blocks of its own), the item's length and a modification number.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gamedb {

class BlobFile {
 public:
  // `name` is the file's name, for messages. `missing` stands for a table whose .MB is not
  // there: every read from it then fails saying so.
  BlobFile(std::vector<uint8_t> bytes, std::string name);
  static BlobFile Missing(std::string name);

  // The `length` bytes the pointer's offset names. Throws TableError naming the file when the
  // offset leads to no item of that length.
  std::string Read(uint32_t offset, uint32_t length) const;

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
  bool missing_ = false;
};

}  // namespace gamedb
