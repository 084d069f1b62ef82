#pragma once
// The byte layouts of Paradox tables (.DB files of versions 3 to 7): header, field
// descriptions, names, the block chain and field values, as pure functions over byte spans.
// Everything is checked before use, so damaged or hostile bytes end in a TableError.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Message.h"

namespace gamedb {

class BlobFile;

// A fault in a table's bytes or in reading its file. The text names the table and the fault.
class TableError : public filesafe::Error {
 public:
  TableError(const std::string& table, const filesafe::Message& fault)
      : filesafe::Error(TR_TEXT("gamedb", "%1: %2"), table, fault) {}
};

enum class FieldType : uint8_t {
  Alpha = 0x01,
  Date = 0x02,
  Short = 0x03,
  Long = 0x04,
  Currency = 0x05,
  Number = 0x06,
  Logical = 0x09,
  Memo = 0x0C,
  Blob = 0x0D,
  FormattedMemo = 0x0E,
  Ole = 0x0F,
  Graphic = 0x10,
  Time = 0x14,
  Timestamp = 0x15,
  AutoIncrement = 0x16,
  Bcd = 0x17,
  Bytes = 0x18,
};

const char* FieldTypeName(FieldType type);
// Memo, blob, OLE and graphic fields keep their data in a .MB file beside the table.
bool IsBlobField(FieldType type);

struct Field {
  std::string name;  // as stored, in the table's code page
  FieldType type;
  uint8_t size;    // as the header gives it; for BCD the number of decimal places
  uint16_t width;  // bytes the field takes in a record
};

struct TableHeader {
  uint16_t recordSize = 0;
  uint16_t headerSize = 0;
  uint8_t fileType = 0;  // 0 keyed, 2 unkeyed; a secondary index's 3, 5, 6 or 8
  // How many of the first fields make the primary key of a keyed table (or the key of a
  // secondary index's records); 0 in an unkeyed one.
  uint16_t keyFields = 0;
  uint8_t blockKiB = 0;
  uint32_t recordCount = 0;
  uint16_t fileBlocks = 0;
  uint16_t firstBlock = 0;
  uint16_t lastBlock = 0;
  // Bytes the file's last block lacks: some writers cut the file after that block's last
  // record. Reading accepts it (a block cut inside its records is damage); a write gives
  // the block its full size.
  size_t lastBlockShortBy = 0;
  uint8_t versionId = 0;  // 3 to 12; 12 is Paradox 7
  uint16_t codePage = 0;  // 0 when the version keeps none
  // The last number handed to an autoincrement field; the next new record gets one more.
  uint32_t autoIncrement = 0;
  uint8_t sortOrder = 0;
  bool encrypted = false;
  std::string tableName;  // as stored
  std::vector<Field> fields;

  size_t BlockBytes() const { return size_t(blockKiB) * 1024; }
};

// The file types of secondary indexes' records: 3 and 5 on one field (.Xnn), 6 and 8 composite
// or named (.XGn); 5 and 8 are maintained by the engine on every change of the table.
inline bool IsSecondaryIndexType(uint8_t fileType) {
  return fileType == 3 || fileType == 5 || fileType == 6 || fileType == 8;
}

// The release a version id belongs to ("3.0", "3.5", "4", "5", "7").
const char* VersionName(uint8_t versionId);

// A data table (.DB, file type 0 or 2), or with `secondaryIndex` a secondary index's
// records (.Xnn or .XGn, file type 3, 5, 6 or 8), which are laid out like a keyed table's.
TableHeader ParseHeader(std::span<const uint8_t> file, const std::string& table,
                        bool secondaryIndex = false);

inline constexpr size_t kBlockHeaderBytes = 6;
struct BlockHeader {
  uint16_t next = 0;
  uint16_t prev = 0;
  int16_t used = 0;  // (records in the block - 1) x record size
};
BlockHeader ParseBlockHeader(std::span<const uint8_t, kBlockHeaderBytes> bytes);

struct BlockRef {
  uint16_t number = 0;
  size_t offset = 0;  // of the block's first record in the file
  uint32_t records = 0;
};
// The chain from the header's first block, each block checked against the file and the
// header; a loop, a wrong back link or a wrong record count is a fault.
std::vector<BlockRef> WalkChain(const TableHeader& header, std::span<const uint8_t> file,
                                const std::string& table);

// Whether the file of blocks `old` (a table, an index) says what `made` says: the same
// header, blocks and records, whatever the bytes past each block's records (where the engine
// leaves what its memory held) and though the file ends before its last block does, after
// the records.
bool SaysTheSame(std::span<const uint8_t> old, std::span<const uint8_t> made);

struct Value {
  bool null = true;  // all bytes zero
  // Short, long, autoincrement, logical (0 or 1), date (days, 1 = 1 January of year 1),
  // time (milliseconds since midnight).
  int64_t integer = 0;
  // Number, currency, timestamp (milliseconds, counted from the same day as dates).
  double real = 0;
  // Alpha: the stored bytes up to the padding. Memo: the whole text. Bytes and blobs: as
  // stored.
  // BCD: the decimal text. Where a decimal place holds a nibble that is no digit, the
  // number its digits give up to that place ("0.122999999999999998"); where the integer
  // part holds one, there is no number, and each such nibble is shown as the character '0'
  // plus its value (':' for 10 up to '?' for 15).
  std::string text;
  // The field's bytes as the record holds them, kept only where the value above cannot give
  // them back: a memo or blob (whose bytes point into the .MB), an alpha with bytes past its
  // end, a BCD or logical in a form other than the one a writer makes. A write of the value
  // unchanged puts these bytes back, so a record a change did not touch keeps its bytes.
  std::string stored;

  friend bool operator==(const Value&, const Value&) = default;
};
// Whether two values are the same value, whatever stored bytes either carries.
bool SameValue(const Value& a, const Value& b);
// Memo and blob fields take what does not fit in the record from `blobs`, the table's .MB;
// without it such a value throws std::invalid_argument. A memo's text is whole, a formatted
// memo's is its text without the formatting, a graphic's bytes are the picture's file.
Value DecodeValue(const Field& field, std::span<const uint8_t> bytes,
                  const BlobFile* blobs = nullptr);

struct TableContents {
  TableHeader header;
  std::vector<std::vector<Value>> records;  // in the chain's order; none when encrypted
};
// Header, chain and every record. The blocks of an encrypted table are not read.
TableContents ParseTable(std::span<const uint8_t> file, const std::string& table,
                         const BlobFile* blobs = nullptr);

// Each record of the chain, in its order, passed to `sink` in one vector that is reused, so
// a single pass over a large table keeps one record at a time.
void ForEachRecord(const TableHeader& header, std::span<const uint8_t> file,
                   const std::string& table,
                   const std::function<void(const std::vector<Value>&)>& sink,
                   const BlobFile* blobs = nullptr);

}  // namespace gamedb
