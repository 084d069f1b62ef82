#pragma once
// Writes Paradox tables laid out as a Paradox 7 engine writes them, from a compact
// description, so tests and the fuzzers' seeds can make exactly the table a case needs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

// Field types as the header stores them.
enum PxType : uint8_t {
  kPxAlpha = 0x01,
  kPxDate = 0x02,
  kPxShort = 0x03,
  kPxLong = 0x04,
  kPxCurrency = 0x05,
  kPxNumber = 0x06,
  kPxLogical = 0x09,
  kPxMemo = 0x0C,
  kPxTime = 0x14,
  kPxTimestamp = 0x15,
  kPxAutoInc = 0x16,
  kPxBcd = 0x17,
  kPxBytes = 0x18,
};

struct PxField {
  std::string name;  // in the table's code page
  uint8_t type = kPxAlpha;
  uint8_t size = 0;  // as the header stores it; for BCD the decimal places
};

// A value's stored bytes; an empty cell is NULL (all zeros). Shorter cells are padded.
using PxCell = std::vector<uint8_t>;
PxCell PxShort(int16_t v);
PxCell PxLong(int32_t v);   // also date, time and autoincrement
PxCell PxDouble(double v);  // number, currency, timestamp
PxCell PxLogical(bool v);
PxCell PxAlpha(const std::string& bytes);
// Decimal text such as "-12.50" with `decimals` places as a 17-byte BCD value.
PxCell PxBcd(const std::string& text, int decimals);

struct PxTable {
  std::string tableName = "table";
  std::vector<PxField> fields;
  std::vector<std::vector<PxCell>> records;
  uint8_t versionId = 12;  // Paradox 7
  uint8_t fileType = 2;    // unkeyed
  uint16_t keyFields = 1;  // of a keyed table (fileType 0) or a secondary index: the first fields
  uint8_t blockKiB = 2;
  uint16_t codePage = 936;
  uint32_t encryption = 0;
};

// Bytes in a record for a field, as the engine lays it out.
size_t PxFieldWidth(const PxField& f);

// Header offsets a damaged-table case changes.
inline constexpr size_t kPxRecordCount = 0x06;
inline constexpr size_t kPxFileBlocks = 0x0C;
inline constexpr size_t kPxFirstBlock = 0x0E;
inline constexpr size_t kPxLastBlock = 0x10;
inline constexpr size_t kPxFieldInfo = 0x78;
inline constexpr size_t kPxHeaderSize = 0x800;

// The whole file: a 2048-byte header, then full blocks chained in order, each filled before
// the next is started.
std::vector<uint8_t> ParadoxBytes(const PxTable& table);
void WriteParadox(const std::filesystem::path& path, const PxTable& table);
// Offset in the file of block k (1-based).
size_t PxBlockOffset(const PxTable& table, int block);

// Tables shaped like the game server's skills, monsters and items: short, long and GBK alpha
// fields, NULLs, gaps in Idx and names that fill their field.
PxTable MagicTable();
PxTable MonsterTable();
PxTable StdItemsTable();

}  // namespace fixtures
