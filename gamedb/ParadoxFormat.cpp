#include "ParadoxFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "BlobFile.h"
#include "ByteIO.h"
#include "ParadoxWrite.h"

namespace gamedb {

namespace {

uint64_t LoadBigEndian(std::span<const uint8_t> bytes) {
  uint64_t v = 0;
  for (uint8_t b : bytes) v = (v << 8) | b;
  return v;
}

// Versions before 4 end the header at 0x58; the field descriptions follow there.
constexpr size_t kShortHeaderEnd = 0x58;
// Version ids from 5 on have the longer header; ParseHeader picks between the two ends.
constexpr size_t kLongHeaderEnd = 0x78;
// This value in the encryption word at 0x25 means that the real one stands at 0x5C.
constexpr uint32_t kEncryptionElsewhere = 0xFF00FF00;

// Bytes in a record for a field of this type and header size, or 0 when the pair is invalid.
uint16_t FieldWidth(uint8_t type, uint8_t size) {
  // A type of fixed width must state exactly that width; anything else gives 0, which ParseHeader
  // reports as an invalid size.
  auto fixed = [size](uint8_t expected) { return size == expected ? expected : 0; };
  switch (FieldType(type)) {
    case FieldType::Alpha:
    case FieldType::Bytes:
      return size;  // 0 stays invalid
    case FieldType::Logical:
      return fixed(1);
    case FieldType::Short:
      return fixed(2);
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoIncrement:
      return fixed(4);
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp:
      return fixed(8);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
      return size >= 10 ? size : 0;  // the inline part, then 10 bytes that point into the .MB
    case FieldType::Bcd:
      // For Bcd the size byte is the number of decimals, not a width. The record holds 17 bytes:
      // one for the sign and 16 with two digits each, hence at most 32 decimals.
      return size <= 32 ? 17 : 0;
  }
  return 0;
}

// Asked before FieldWidth, so that an unknown type gets its own message instead of an invalid
// size.
bool KnownType(uint8_t type) {
  switch (FieldType(type)) {
    case FieldType::Alpha:
    case FieldType::Date:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Logical:
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Time:
    case FieldType::Timestamp:
    case FieldType::AutoIncrement:
    case FieldType::Bcd:
    case FieldType::Bytes:
      return true;
  }
  return false;
}

// Text that fills its bytes has no NUL, and then the whole span is taken.
std::string UpToNul(std::span<const uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
  return std::string(bytes.begin(), end);
}

std::string Num(uint64_t n) {
  return std::to_string(n);
}

// Whether a writer would store `v` as exactly `bytes`. Only asked for the types whose bytes
// have forms a writer never makes.
bool WrittenAlike(const Field& field, const Value& v, std::span<const uint8_t> bytes) {
  std::vector<uint8_t> again(bytes.size());
  try {
    EncodeValue(field, v, again);
  } catch (const std::invalid_argument&) {
    // A value the writer refuses cannot have come from it, so that counts as a difference.
    return false;
  }
  return std::equal(again.begin(), again.end(), bytes.begin());
}

// Sign-flipped big-endian double: positive values have the sign bit set, negative values
// are stored complemented, so that the bytes sort like the numbers.
double DecodeDouble(std::span<const uint8_t> b) {
  // 1.0 is stored as BF F0 and six zero bytes, and flipping the top bit gives 3F F0 back. -1.0 is
  // stored as 40 0F and six FF bytes; its top bit is clear, so all bits are flipped to give BF F0.
  uint64_t bits = LoadBigEndian(b);
  bits = (bits & (uint64_t(1) << 63)) ? bits ^ (uint64_t(1) << 63) : ~bits;
  return std::bit_cast<double>(bits);
}

std::string DecodeBcd(std::span<const uint8_t> b, int decimals) {
  const bool negative = (b[0] & 0x80) == 0;
  std::string digits;
  for (size_t i = 1; i < b.size(); ++i) {
    for (int nibble : {b[i] >> 4, b[i] & 0x0F}) {
      if (negative) nibble ^= 0x0F;
      digits += char('0' + nibble);
    }
  }
  const size_t integerDigits = digits.size() - size_t(decimals);
  // The engine may fill places past those a number holds with nibbles that are no digit: the
  // number is what the digits give up to the first of them.
  const size_t bad = digits.find_first_not_of("0123456789");
  if (bad != std::string::npos && bad >= integerDigits) {
    digits.erase(bad);
    while (digits.size() > integerDigits && digits.back() == '0') digits.pop_back();
    decimals = int(digits.size() - integerDigits);
  }
  std::string integer = digits.substr(0, integerDigits);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  std::string text = negative ? "-" : "";
  text += integer.empty() ? "0" : integer;
  if (decimals > 0) text += "." + digits.substr(integerDigits);
  return text;
}

// A formatted memo's item: a count of parts, the text's length (its closing NUL counted),
// a description of each formatting part, the text, then the formatting. Anything else is
// shown as it is stored.
std::string FormattedMemoText(const std::string& item) {
  const auto* p = reinterpret_cast<const uint8_t*>(item.data());
  if (item.size() < 8) return item;
  const uint32_t parts = filesafe::LoadU32(p);
  const uint32_t length = filesafe::LoadU32(p + 4);
  const uint64_t at = 8 + 6 * uint64_t(parts ? parts - 1 : 0);
  if (parts == 0 || at + length > item.size()) return item;
  std::string text = item.substr(size_t(at), length);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// The data of a memo or blob field: in its record where the pointer's offset is 0 (the
// leader holds it whole), in the .MB otherwise.
std::string BlobData(FieldType type, std::span<const uint8_t> b, const BlobFile* blobs) {
  const std::span<const uint8_t> leader = b.first(b.size() - 10);
  const uint32_t offset = filesafe::LoadU32(&b[b.size() - 10]);
  const uint32_t length = filesafe::LoadU32(&b[b.size() - 6]);
  if (offset == 0) {
    if (length > leader.size()) {
      throw std::invalid_argument("the record holds " + Num(leader.size()) + " of its " +
                                  Num(length) + " bytes and points to no more");
    }
    return std::string(leader.begin(), leader.begin() + length);
  }
  if (!blobs) throw std::invalid_argument("its data is in the .MB file, which was not read");
  std::string item = blobs->Read(offset, length);
  if (type == FieldType::FormattedMemo) return FormattedMemoText(item);
  // A graphic's item starts with 8 bytes of its own before the picture's file.
  constexpr size_t kGraphicPrefix = 8;
  if (type == FieldType::Graphic && item.size() >= kGraphicPrefix) item.erase(0, kGraphicPrefix);
  return item;
}

}  // namespace

// `stored` is left out, so values that read the same but differ in their raw bytes are equal. The
// reals are compared with ==, so a NaN equals nothing, itself included.
bool SameValue(const Value& a, const Value& b) {
  return a.null == b.null && a.integer == b.integer && a.real == b.real && a.text == b.text;
}

const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Alpha:
      return "alpha";
    case FieldType::Date:
      return "date";
    case FieldType::Short:
      return "short";
    case FieldType::Long:
      return "long";
    case FieldType::Currency:
      return "currency";
    case FieldType::Number:
      return "number";
    case FieldType::Logical:
      return "logical";
    case FieldType::Memo:
      return "memo";
    case FieldType::Blob:
      return "blob";
    case FieldType::FormattedMemo:
      return "formatted-memo";
    case FieldType::Ole:
      return "ole";
    case FieldType::Graphic:
      return "graphic";
    case FieldType::Time:
      return "time";
    case FieldType::Timestamp:
      return "timestamp";
    case FieldType::AutoIncrement:
      return "autoincrement";
    case FieldType::Bcd:
      return "bcd";
    case FieldType::Bytes:
      return "bytes";
  }
  // Reached for a byte cast to FieldType that names none of the types.
  return "unknown";
}

bool IsBlobField(FieldType type) {
  // Relies on the blob types having adjoining values from Memo to Graphic; another type given a
  // value in between would count as one of them.
  return type >= FieldType::Memo && type <= FieldType::Graphic;
}

// Takes ids that ParseHeader has accepted, 3 to 12: 5 to 9 are "4", 10 and 11 are "5", and 12 is
// "7".
const char* VersionName(uint8_t versionId) {
  if (versionId == 3) return "3.0";
  if (versionId == 4) return "3.5";
  if (versionId <= 9) return "4";
  if (versionId <= 11) return "5";
  return "7";
}

TableHeader ParseHeader(std::span<const uint8_t> file, const std::string& table,
                        bool secondaryIndex) {
  auto fault = [&](const filesafe::Message& what) { return TableError(table, what); };
  if (file.size() < kShortHeaderEnd) {
    throw fault({TR_TEXT("gamedb", "truncated header: the file has %1 bytes"), Num(file.size())});
  }
  const uint8_t* h = file.data();
  TableHeader t;
  t.versionId = h[0x39];
  if (t.versionId < 3 || t.versionId > 12) {
    throw fault({TR_TEXT("gamedb", "unknown version id %1"), Num(t.versionId)});
  }
  t.fileType = h[0x04];
  if (secondaryIndex && !IsSecondaryIndexType(t.fileType)) {
    throw fault(
        {TR_TEXT("gamedb", "file type %1 is not a secondary index (.Xnn)"), Num(t.fileType)});
  }
  if (!secondaryIndex && t.fileType != 0 && t.fileType != 2) {
    throw fault({TR_TEXT("gamedb", "file type %1 is not a data table (.DB)"), Num(t.fileType)});
  }
  const bool longHeader = t.versionId >= 5;
  const size_t fieldInfo = longHeader ? kLongHeaderEnd : kShortHeaderEnd;
  t.recordSize = filesafe::LoadU16(h);
  t.headerSize = filesafe::LoadU16(h + 0x02);
  if (t.headerSize > file.size()) {
    throw fault({TR_TEXT("gamedb", "truncated header: it takes %1 bytes, the file has %2"),
                 Num(t.headerSize), Num(file.size())});
  }
  if (t.headerSize < fieldInfo)
    throw fault({TR_TEXT("gamedb", "header size %1 is too small"), Num(t.headerSize)});
  t.blockKiB = h[0x05];
  if (t.blockKiB < 1 || t.blockKiB > 32) {
    throw fault({TR_TEXT("gamedb", "block size %1 KiB is outside 1 to 32"), Num(t.blockKiB)});
  }
  t.recordCount = filesafe::LoadU32(h + 0x06);
  t.fileBlocks = filesafe::LoadU16(h + 0x0C);
  t.firstBlock = filesafe::LoadU16(h + 0x0E);
  t.lastBlock = filesafe::LoadU16(h + 0x10);
  t.sortOrder = h[0x29];
  t.autoIncrement = filesafe::LoadU32(h + 0x49);
  uint32_t encryption = filesafe::LoadU32(h + 0x25);
  if (longHeader && encryption == kEncryptionElsewhere) encryption = filesafe::LoadU32(h + 0x5C);
  t.encrypted = encryption != 0;
  t.codePage = longHeader ? filesafe::LoadU16(h + 0x6A) : 0;

  const size_t fieldCount = filesafe::LoadU16(h + 0x21);
  if (fieldCount == 0) throw fault({TR_TEXT("gamedb", "the table has no fields")});
  // The field descriptions, then a pointer to the table name and one per field.
  const size_t namesAt = fieldInfo + 2 * fieldCount + 4 + 4 * fieldCount;
  const size_t tableNameBytes = t.versionId >= 12 ? 261 : 79;
  if (namesAt + tableNameBytes > t.headerSize) {
    throw fault({TR_TEXT("gamedb", "%1 fields do not fit in a header of %2 bytes"), Num(fieldCount),
                 Num(t.headerSize)});
  }
  t.tableName = UpToNul(file.subspan(namesAt, tableNameBytes));

  size_t sum = 0;
  size_t nameAt = namesAt + tableNameBytes;
  const std::span<const uint8_t> header = file.first(t.headerSize);
  for (size_t i = 0; i < fieldCount; ++i) {
    const uint8_t type = h[fieldInfo + 2 * i];
    const uint8_t size = h[fieldInfo + 2 * i + 1];
    const auto nul = std::find(header.begin() + nameAt, header.end(), uint8_t(0));
    if (nul == header.end())
      throw fault({TR_TEXT("gamedb", "the field names run past the header")});
    std::string name(header.begin() + nameAt, nul);
    nameAt = size_t(nul - header.begin()) + 1;
    // A header read with the wrong layout (a damaged version byte) finds its names in the
    // table name's padding: every one empty.
    if (name.empty()) throw fault({TR_TEXT("gamedb", "field %1 has no name"), Num(i + 1)});
    const filesafe::Message which(TR_TEXT("gamedb", "field %1 (%2)"), Num(i + 1), name);
    if (!KnownType(type))
      throw fault({TR_TEXT("gamedb", "%1 has the unknown type %2"), which, Num(type)});
    const uint16_t width = FieldWidth(type, size);
    if (width == 0) {
      throw fault({TR_TEXT("gamedb", "%1 of type %2 has the invalid size %3"), which,
                   FieldTypeName(FieldType(type)), Num(size)});
    }
    sum += width;
    t.fields.push_back({std::move(name), FieldType(type), size, width});
  }
  if (t.fileType != 2) {
    t.keyFields = filesafe::LoadU16(h + 0x23);
    if (t.keyFields == 0 || t.keyFields > t.fields.size()) {
      throw fault({TR_TEXT("gamedb", "a keyed table with %1 key fields of %2"), Num(t.keyFields),
                   Num(t.fields.size())});
    }
  }
  if (sum != t.recordSize) {
    throw fault({TR_TEXT("gamedb", "record size %1 is not the sum of the field sizes (%2)"),
                 Num(t.recordSize), Num(sum)});
  }
  if (t.recordSize + kBlockHeaderBytes > t.BlockBytes()) {
    throw fault({TR_TEXT("gamedb", "record size %1 does not fit in a block of %2 bytes"),
                 Num(t.recordSize), Num(t.BlockBytes())});
  }
  const uint64_t blocksEnd = t.headerSize + uint64_t(t.fileBlocks) * t.BlockBytes();
  if (t.fileBlocks > 0 && blocksEnd > file.size() && blocksEnd - file.size() < t.BlockBytes()) {
    t.lastBlockShortBy = size_t(blocksEnd - file.size());
  } else if (blocksEnd > file.size()) {
    throw fault({TR_TEXT("gamedb", "the header counts %1 blocks, the file holds %2"),
                 Num(t.fileBlocks), Num((file.size() - t.headerSize) / t.BlockBytes())});
  }
  if (t.firstBlock > t.fileBlocks) {
    throw fault({TR_TEXT("gamedb", "first block %1 is past the last block %2"), Num(t.firstBlock),
                 Num(t.fileBlocks)});
  }
  return t;
}

BlockHeader ParseBlockHeader(std::span<const uint8_t, kBlockHeaderBytes> b) {
  return {filesafe::LoadU16(b.data()), filesafe::LoadU16(b.data() + 2),
          int16_t(filesafe::LoadU16(b.data() + 4))};
}

bool SaysTheSame(std::span<const uint8_t> old, std::span<const uint8_t> made) {
  if (old.size() < kShortHeaderEnd || made.size() < kShortHeaderEnd || old.size() > made.size())
    return false;
  const size_t headerSize = filesafe::LoadU16(made.data() + 2);
  const size_t recordSize = filesafe::LoadU16(made.data());
  const size_t blockBytes = size_t(made[5]) * 1024;
  const size_t blocks = filesafe::LoadU16(made.data() + 0x0C);
  if (headerSize > old.size() || recordSize == 0 || blockBytes == 0 ||
      !std::equal(old.begin(), old.begin() + long(headerSize), made.begin())) {
    return false;
  }
  for (size_t b = 0; b < blocks; ++b) {
    const size_t at = headerSize + b * blockBytes;
    if (at + kBlockHeaderBytes > made.size()) return false;
    const int used = int16_t(filesafe::LoadU16(made.data() + at + 4));
    if (used < -int(recordSize)) return false;
    const size_t end = at + kBlockHeaderBytes + size_t(used + int(recordSize));
    if (end > old.size() || end > made.size() ||
        !std::equal(old.begin() + long(at), old.begin() + long(end), made.begin() + long(at))) {
      return false;
    }
  }
  return true;
}

std::vector<BlockRef> WalkChain(const TableHeader& t, std::span<const uint8_t> file,
                                const std::string& table) {
  auto fault = [&](const filesafe::Message& what) { return TableError(table, what); };
  // Each block is visited once at most, so the walk ends after fileBlocks steps.
  std::vector<bool> seen(size_t(t.fileBlocks) + 1);
  std::vector<BlockRef> chain;
  const int capacity = int((t.BlockBytes() - kBlockHeaderBytes) / t.recordSize);
  uint64_t records = 0;
  uint16_t prev = 0;
  for (uint16_t block = t.firstBlock; block != 0;) {
    const filesafe::Message from = prev
                                       ? filesafe::Message(TR_TEXT("gamedb", "block %1"), Num(prev))
                                       : filesafe::Message(TR_TEXT("gamedb", "the header"));
    if (block > t.fileBlocks) {
      throw fault({TR_TEXT("gamedb", "%1 points to block %2, past the last block %3"), from,
                   Num(block), Num(t.fileBlocks)});
    }
    if (block == prev) throw fault({TR_TEXT("gamedb", "block %1 points to itself"), Num(block)});
    if (seen[block])
      throw fault({TR_TEXT("gamedb", "the block chain loops back to block %1"), Num(block)});
    seen[block] = true;
    const size_t at = t.headerSize + size_t(block - 1) * t.BlockBytes();
    if (at + kBlockHeaderBytes > file.size()) {
      throw fault({TR_TEXT("gamedb", "block %1 is cut off before its header ends"), Num(block)});
    }
    const BlockHeader b = ParseBlockHeader(file.subspan(at).first<kBlockHeaderBytes>());
    if (b.prev != prev) {
      throw fault({TR_TEXT("gamedb", "block %1 names block %2 as its previous one, not %3"),
                   Num(block), Num(b.prev), Num(prev)});
    }
    const int used = b.used + t.recordSize;  // bytes of records in the block
    if (used < 0 || used % t.recordSize != 0 || used / t.recordSize > capacity) {
      throw fault(
          {TR_TEXT("gamedb", "block %1 has a bad record size word %2 for records of %3 bytes"),
           Num(block), std::to_string(b.used), Num(t.recordSize)});
    }
    if (at + kBlockHeaderBytes + size_t(used) > file.size()) {
      throw fault({TR_TEXT("gamedb", "block %1 is cut off inside its records"), Num(block)});
    }
    chain.push_back({block, at + kBlockHeaderBytes, uint32_t(used / t.recordSize)});
    records += chain.back().records;
    prev = block;
    block = b.next;
  }
  if (records != t.recordCount) {
    throw fault({TR_TEXT("gamedb", "the header counts %1 records, the block chain holds %2"),
                 Num(t.recordCount), Num(records)});
  }
  if (prev != t.lastBlock && !chain.empty()) {
    throw fault(
        {TR_TEXT("gamedb", "the header names block %1 as the last one, the chain ends at block %2"),
         Num(t.lastBlock), Num(prev)});
  }
  return chain;
}

// All zero bytes mean null for every type. This does not clash with the number 0, which has its
// sign bit flipped in the file: a long 0 is stored as 80 00 00 00. Faults in blob data are thrown
// as std::invalid_argument, and DecodeChain adds the table, record and field.
Value DecodeValue(const Field& field, std::span<const uint8_t> b, const BlobFile* blobs) {
  Value v;
  v.null = std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
  if (v.null) return v;
  switch (field.type) {
    case FieldType::Alpha:
      v.text = UpToNul(b);
      // Bytes after the NUL, as in "AB", NUL, "C", are lost from the text, so the raw field is
      // kept beside it.
      if (std::any_of(b.begin() + long(v.text.size()), b.end(), [](uint8_t x) { return x; })) {
        v.stored.assign(b.begin(), b.end());
      }
      break;
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
      v.text = BlobData(field.type, b, blobs);
      // The raw field is kept because the pointer in it cannot be told from the text.
      v.stored.assign(b.begin(), b.end());
      break;
    case FieldType::Bytes:
      v.text.assign(b.begin(), b.end());
      break;
    case FieldType::Short:
      // The flipped sign bit is undone before the cast: 80 05 gives 5, and 7F FF gives -1.
      v.integer = int16_t(LoadBigEndian(b) ^ 0x8000);
      break;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::AutoIncrement:
      v.integer = int32_t(uint32_t(LoadBigEndian(b)) ^ 0x80000000u);
      break;
    case FieldType::Logical:
      // 80 is false and 81 true. Any other nonzero byte also reads as true, with the byte itself
      // kept in `stored`.
      v.integer = (b[0] ^ 0x80) != 0;
      if (b[0] != 0x80 && b[0] != 0x81) v.stored.assign(b.begin(), b.end());
      break;
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Timestamp:
      v.real = DecodeDouble(b);
      break;
    case FieldType::Bcd:
      v.text = DecodeBcd(b, field.size);
      if (!WrittenAlike(field, v, b)) v.stored.assign(b.begin(), b.end());
      break;
  }
  return v;
}

namespace {

void DecodeChain(const TableHeader& t, std::span<const uint8_t> file,
                 const std::vector<BlockRef>& chain, const std::string& table,
                 const std::function<void(const std::vector<Value>&)>& sink,
                 const BlobFile* blobs) {
  std::vector<Value> record(t.fields.size());
  uint64_t number = 0;
  for (const BlockRef& block : chain) {
    for (uint32_t r = 0; r < block.records; ++r) {
      ++number;
      size_t at = block.offset + size_t(r) * t.recordSize;
      for (size_t f = 0; f < t.fields.size(); ++f) {
        try {
          record[f] = DecodeValue(t.fields[f], file.subspan(at, t.fields[f].width), blobs);
        } catch (const std::invalid_argument& e) {
          throw TableError(table, {TR_TEXT("gamedb", "record %1, field %2: %3"), Num(number),
                                   t.fields[f].name, filesafe::MessageOf(e)});
        }
        at += t.fields[f].width;
      }
      sink(record);
    }
  }
}

}  // namespace

void ForEachRecord(const TableHeader& t, std::span<const uint8_t> file, const std::string& table,
                   const std::function<void(const std::vector<Value>&)>& sink,
                   const BlobFile* blobs) {
  // The whole chain is checked before the first call to `sink`, but a field that cannot be decoded
  // may still throw after records were delivered. The caller has to check t.encrypted first, as
  // nothing here looks at it.
  DecodeChain(t, file, WalkChain(t, file, table), table, sink, blobs);
}

TableContents ParseTable(std::span<const uint8_t> file, const std::string& table,
                         const BlobFile* blobs) {
  TableContents contents{ParseHeader(file, table), {}};
  const TableHeader& t = contents.header;
  // An encrypted table comes back with its header and no records, so callers must look at the flag
  // to tell it from an empty one.
  if (t.encrypted) return contents;
  // The chain is checked first: the header's record count is trusted only once the blocks
  // hold that many.
  const std::vector<BlockRef> chain = WalkChain(t, file, table);
  contents.records.reserve(t.recordCount);
  DecodeChain(
      t, file, chain, table,
      [&](const std::vector<Value>& record) { contents.records.push_back(record); }, blobs);
  return contents;
}

}  // namespace gamedb
