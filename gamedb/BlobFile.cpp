#include "BlobFile.h"

#include <algorithm>
#include <cstdio>

#include "ByteIO.h"
#include "ParadoxFormat.h"

namespace gamedb {

namespace {

constexpr size_t kBlockBytes = 4096;
constexpr uint8_t kSingleItemBlock = 2;  // one item, in this block and those after it
constexpr uint8_t kSmallItemsBlock = 3;  // up to 64 items, each in 16-byte steps
constexpr size_t kSingleHeaderBytes = 9;
constexpr size_t kSlotsAt = 12;
constexpr size_t kSlotBytes = 5;
constexpr size_t kSlots = 64;

std::string Hex(uint32_t n) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%X", n);
  return text;
}

}  // namespace

BlobFile::BlobFile(std::vector<uint8_t> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

BlobFile BlobFile::Missing(std::string name) {
  BlobFile file({}, std::move(name));
  file.missing_ = true;
  return file;
}

std::string BlobFile::Read(uint32_t offset, uint32_t length) const {
  if (missing_) {
    throw TableError(name_,
                     {TR_TEXT("gamedb", "is missing: the table keeps its memos and blobs there")});
  }
  // Each fault names the item: %1 is its offset, %2 its length.
  const auto fault = [&](const char* context, const char* text, const auto&... more) {
    return TableError(name_, filesafe::Message(context, text, Hex(offset), length, more...));
  };
  const size_t block = offset & ~uint32_t(0xFF);
  const unsigned slot = offset & 0xFF;
  if (block == 0 || block % kBlockBytes != 0) {
    throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes does not start a block"));
  }
  if (block + kSingleHeaderBytes > bytes_.size()) {
    throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes lies past the end of the file"));
  }
  const uint8_t* b = bytes_.data() + block;
  size_t start = 0;
  size_t room = 0;
  if (slot == 0xFF) {
    if (b[0] != kSingleItemBlock) {
      throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes is in a block of type %3"), b[0]);
    }
    if (filesafe::LoadU32(b + 3) != length) {
      throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes is %3 bytes long in its block"),
                  filesafe::LoadU32(b + 3));
    }
    if (filesafe::LoadU16(b + 1) == 0) {
      throw fault(
          TR_TEXT("gamedb", "the item at %1 of %2 bytes is in a block that counts no blocks"));
    }
    start = block + kSingleHeaderBytes;
    room = size_t(filesafe::LoadU16(b + 1)) * kBlockBytes - kSingleHeaderBytes;
  } else {
    if (b[0] != kSmallItemsBlock) {
      throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes is in a block of type %3"), b[0]);
    }
    if (slot >= kSlots) {
      throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes names slot %3 of 64"), slot);
    }
    if (block + kSlotsAt + kSlots * kSlotBytes > bytes_.size()) {
      throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes lies past the end of the file"));
    }
    const uint8_t* s = b + kSlotsAt + slot * kSlotBytes;
    if (s[0] == 0) throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes names an empty slot"));
    start = block + size_t(s[0]) * 16;
    room = std::min(size_t(s[1]) * 16, kBlockBytes - size_t(s[0]) * 16);
  }
  if (length > room || start + length > bytes_.size()) {
    throw fault(TR_TEXT("gamedb", "the item at %1 of %2 bytes runs past its block or the file"));
  }
  return std::string(bytes_.begin() + long(start), bytes_.begin() + long(start + length));
}

}  // namespace gamedb
