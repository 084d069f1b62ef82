// The table writer: values in their stored form, whole tables laid out in blocks, and the
// commit that leaves the old table whole whenever a write fails or is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <climits>
#include <functional>
#include <ostream>
#include <set>
#include <tuple>

#include "ErrorText.h"
#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "ParadoxWrite.h"
#include "PrimaryIndex.h"
#include "ScratchMount.h"
#include "TableWriter.h"
#include "TempDir.h"

namespace gamedb {
// Failures show values, not their object bytes.
void PrintTo(const Value& v, std::ostream* os) {
  // GoogleTest finds this function by argument-dependent lookup, so it has to stay in the
  // namespace of Value. Text is printed as its stored bytes, without conversion from the code
  // page.
  if (v.null) {
    *os << "NULL";
  } else {
    *os << "{" << v.integer << ", " << v.real << ", \"" << v.text << "\"}";
  }
}
}  // namespace gamedb

using namespace fixtures;
using gamedb::ParadoxTable;
using gamedb::TableError;
using gamedb::Value;
using Records = std::vector<std::vector<Value>>;
namespace fs = std::filesystem;

namespace {

// A default Value is NULL, so these three helpers must clear the flag as well as set their member.
// The other members keep their defaults, which lets whole values be compared.
Value Int(int64_t v) {
  return {.null = false, .integer = v};
}
Value Real(double v) {
  return {.null = false, .real = v};
}
Value Text(const std::string& bytes) {
  return {.null = false, .text = bytes};
}

// Describes a field without parsing a table. The cast relies on the fixture's type codes having
// the same numbers as FieldType. Size and width may differ: a BCD field of size 2 has 2 decimals
// but takes 17 bytes.
gamedb::Field FieldOf(const PxField& f) {
  return {f.name, gamedb::FieldType(f.type), f.size, uint16_t(PxFieldWidth(f))};
}

// The buffer is exactly as wide as the field, and EncodeValue fills it in place.
std::vector<uint8_t> Encoded(const gamedb::Field& field, const Value& v) {
  std::vector<uint8_t> out(field.width, 0xEE);  // not zeros: padding must be written
  gamedb::EncodeValue(field, v, out);
  return out;
}

// A set makes the comparison independent of the order in which the folder is listed. Names with a
// leading dot are included, so leftover lock or temporary files are seen.
std::set<std::string> FolderNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Header words that depend on the blocks: the record count, the block counts (0x0A, 0x0C,
// 0x3A) and the first and last block.
bool IsChainWord(size_t offset) {
  // 0x06 to 0x11 are 12 bytes: the record count takes 4, the two block counts and the first and
  // last block 2 each. The word at 0x3A also covers 0x3B.
  return (offset >= 0x06 && offset < 0x12) || offset == 0x3A || offset == 0x3B;
}

// One short field in blocks of 1 KiB: 509 records fill a block.
PxTable Numbers(int count) {
  // The value of a record is its index, so the count must not exceed 32768, the reach of int16_t.
  // A count of 0 gives a table that is only a header.
  PxTable t{.tableName = "N", .fields = {{"N", kPxShort, 2}}, .blockKiB = 1};
  for (int i = 0; i < count; ++i) t.records.push_back({PxShort(int16_t(i))});
  return t;
}

}  // namespace

TEST(ParadoxEncode, EveryTypeAsStoredAndBack) {
  struct Case {
    PxField field;
    Value value;
    PxCell stored;
  };
  // Several texts may share one stored form: "007.500" is stored as 7.5, ".125" as 0.125, and
  // "-0.00" as plain zero without a sign. Alpha and Bytes values shorter than their field are
  // filled up with zeros.
  const std::vector<Case> cases = {
      {{"A", kPxAlpha, 6}, Text("\xBB\xF0"), PxAlpha("\xBB\xF0")},
      {{"Full", kPxAlpha, 4}, Text("\xC4\xBE\xBD\xA3"), PxAlpha("\xC4\xBE\xBD\xA3")},
      {{"S", kPxShort, 2}, Int(0), PxShort(0)},
      {{"S", kPxShort, 2}, Int(-1), PxShort(-1)},
      {{"S", kPxShort, 2}, Int(32767), PxShort(32767)},
      {{"S", kPxShort, 2}, Int(-32767), PxShort(-32767)},
      {{"L", kPxLong, 4}, Int(2147483647), PxLong(2147483647)},
      {{"L", kPxLong, 4}, Int(-2147483647), PxLong(-2147483647)},
      {{"D", kPxDate, 4}, Int(730120), PxLong(730120)},
      {{"T", kPxTime, 4}, Int(0), PxLong(0)},  // midnight is a value, not NULL
      {{"AI", kPxAutoInc, 4}, Int(7), PxLong(7)},
      {{"N", kPxNumber, 8}, Real(-0.25), PxDouble(-0.25)},
      {{"N", kPxNumber, 8}, Real(0), PxDouble(0)},
      {{"N", kPxNumber, 8}, Real(1e300), PxDouble(1e300)},
      {{"C", kPxCurrency, 8}, Real(19.99), PxDouble(19.99)},
      {{"TS", kPxTimestamp, 8}, Real(63082281600000.0), PxDouble(63082281600000.0)},
      {{"B", kPxLogical, 1}, Int(1), PxLogical(true)},
      {{"B", kPxLogical, 1}, Int(0), PxLogical(false)},
      {{"BCD", kPxBcd, 2}, Text("12.5"), PxBcd("12.5", 2)},
      {{"BCD", kPxBcd, 2}, Text("-12.5"), PxBcd("-12.5", 2)},
      {{"BCD", kPxBcd, 2}, Text("007.500"), PxBcd("7.5", 2)},
      {{"BCD", kPxBcd, 2}, Text("-0.00"), PxBcd("0", 2)},
      {{"BCD", kPxBcd, 0}, Text("98765"), PxBcd("98765", 0)},
      {{"BCD", kPxBcd, 3}, Text(".125"), PxBcd("0.125", 3)},
      {{"Y", kPxBytes, 3}, Text("\x01\xAB\x00"), {0x01, 0xAB, 0x00}},
      {{"Y", kPxBytes, 3}, Text("\xFF"), {0xFF, 0, 0}},
  };
  // BCD as the database engine writes it (bytes of a table it wrote): 1.23 and -1.23.
  PxCell plus(17, 0x00), minus(17, 0xFF);
  // The low digit of the first byte, 2, is the number of decimals. The digits are packed two to a
  // byte and end at the last one, so 01 23 with two decimals is 1.23.
  plus[0] = 0xC2, plus[15] = 0x01, plus[16] = 0x23;
  // A negative value has its digit bytes inverted, leading zeros included: 01 becomes FE and 23
  // becomes DC. The first byte loses its top bit, from C2 to 42.
  minus[0] = 0x42, minus[15] = 0xFE, minus[16] = 0xDC;
  EXPECT_EQ(Encoded(FieldOf({"BCD", kPxBcd, 2}), Text("1.23")), plus);
  EXPECT_EQ(Encoded(FieldOf({"BCD", kPxBcd, 2}), Text("-1.23")), minus);
  for (const Case& c : cases) {
    const gamedb::Field field = FieldOf(c.field);
    SCOPED_TRACE(c.field.name + " " + std::to_string(c.value.integer) + " " + c.value.text);
    PxCell stored = c.stored;
    // Fixture cells may be shorter than the field, as a 2-byte text in an Alpha of 6 is; the rest
    // is zeros in the file, so the expected bytes are extended the same way.
    stored.resize(field.width);
    EXPECT_EQ(Encoded(field, c.value), stored);
    // What the reader makes of the bytes is stored as the same bytes again.
    EXPECT_EQ(Encoded(field, gamedb::DecodeValue(field, stored)), stored);
    // NULL is zero bytes over the whole width for all these types, which is why an ordinary 0 must
    // have another stored form.
    EXPECT_EQ(Encoded(field, Value{}), std::vector<uint8_t>(field.width, 0));
  }
}

TEST(ParadoxEncode, ValuesThatCannotBeStoredAreRefused) {
  struct Case {
    PxField field;
    Value value;
    std::string message;
  };
  // Some values are refused because their stored form would be the zero bytes of NULL: -32768,
  // -2147483648, and the NaN with all bits set, since negative numbers are stored with their bits
  // inverted. A BCD field holds 32 digits, so 2 decimals leave 30 before the point. The string
  // with a NUL is built with its length, or it would end at the "a".
  const std::vector<Case> cases = {
      {{"S", kPxShort, 2}, Int(-32768), "-32768 is outside the short range -32767 to 32767"},
      {{"S", kPxShort, 2}, Int(32768), "32768 is outside the short range -32767 to 32767"},
      {{"L", kPxLong, 4},
       Int(INT32_MIN),
       "-2147483648 is outside the long range -2147483647 to 2147483647"},
      {{"D", kPxDate, 4},
       Int(int64_t(1) << 31),
       "2147483648 is outside the date range -2147483647 to 2147483647"},
      {{"A", kPxAlpha, 4}, Text("abcde"), "5 bytes do not fit in a field of 4"},
      {{"A", kPxAlpha, 4},
       Text(std::string("a\0b", 3)),
       "the text holds a NUL byte, which would end it"},
      {{"Y", kPxBytes, 2}, Text("abc"), "3 bytes do not fit in a field of 2"},
      {{"B", kPxLogical, 1}, Int(2), "2 is not a logical value (0 or 1)"},
      {{"N", kPxNumber, 8},
       Real(std::bit_cast<double>(~uint64_t(0))),
       "this NaN would read back as NULL"},
      {{"BCD", kPxBcd, 2}, Text("1.234"), "\"1.234\" has more than 2 decimal places"},
      {{"BCD", kPxBcd, 2},
       Text(std::string(31, '9')),
       "\"" + std::string(31, '9') + "\" has more than 30 digits before the point"},
      {{"BCD", kPxBcd, 2}, Text("1e5"), "\"1e5\" is not a decimal number"},
      {{"BCD", kPxBcd, 2}, Text("-."), "\"-.\" is not a decimal number"},
      {{"M", kPxMemo, 20},
       Text("x"),
       "memo fields keep their data in the .MB file, which is not written"},
  };
  for (const Case& c : cases) {
    // The full message is compared, not a part of it, so rewording an error means changing this
    // table as well.
    EXPECT_EQ(ErrorText([&] { Encoded(FieldOf(c.field), c.value); }), c.message) << c.field.name;
  }
}

TEST(ParadoxWrite, BlocksAreFilledInOrderAsTheEngineLaysThemOut) {
  // 1200 records take three blocks of 1 KiB; the new table may need fewer or more.
  const PxTable original = Numbers(1200);
  // Supplies the header that the writer takes over; its records do not matter for the result.
  const std::vector<uint8_t> file = ParadoxBytes(original);
  const auto contents = gamedb::ParseTable(file, "N.DB");
  // A view into `file`, which must therefore stay alive and unchanged through the loop.
  const std::span<const uint8_t> header(file.data(), kPxHeaderSize);
  // The counts sit at the block limits: 0 needs no block, 509 fills one, 510 puts a single record
  // in a second, and 1200 and 1500 both take three, which hold up to 1527.
  for (int count : {0, 1, 509, 510, 1200, 1500}) {
    SCOPED_TRACE(count);
    Records records;
    for (int i = 0; i < count; ++i) records.push_back({Int(i)});
    // Compares whole files, so block links, the counts in the header and the unused bytes at the
    // end of a block must all agree with the fixture's layout.
    EXPECT_EQ(gamedb::TableFileBytes(header, contents.header, records, "N.DB"),
              ParadoxBytes(Numbers(count)));
  }
}

TEST(ParadoxWrite, RecordsKeepTheChainsOrder) {
  // Chain 1 -> 3 -> 2, as a table whose blocks were reused is linked; the new file has
  // the records in the same order, in blocks 1, 2, 3.
  std::vector<uint8_t> file = ParadoxBytes(Numbers(1200));
  // Used just to compute block offsets; the bytes being changed are in `file`.
  const PxTable t = Numbers(1200);
  auto put16 = [&](size_t at, uint16_t v) {
    file[at] = uint8_t(v);
    file[at + 1] = uint8_t(v >> 8);
  };
  // Next links go at the start of a block and previous links at +2. All of them, and the last
  // block in the header, must agree before the reader accepts the table.
  put16(PxBlockOffset(t, 1), 3);
  put16(PxBlockOffset(t, 3), 2);
  put16(PxBlockOffset(t, 3) + 2, 1);
  put16(PxBlockOffset(t, 2), 0);
  put16(PxBlockOffset(t, 2) + 2, 3);
  put16(kPxLastBlock, 2);
  const auto read = gamedb::ParseTable(file, "N.DB");
  // The header is passed twice, as raw bytes to be kept and in parsed form for the layout of
  // fields and blocks.
  const auto written = gamedb::TableFileBytes(std::span(file).first(kPxHeaderSize), read.header,
                                              read.records, "N.DB");
  EXPECT_EQ(gamedb::ParseTable(written, "N.DB").records, read.records);
  // Makes sure the chain really differed from the file order. With a reader that ignored the
  // links, the comparison above would hold and prove nothing.
  EXPECT_EQ(read.records[509][0].integer, 1018);
  PxTable inOrder = Numbers(0);
  // The expected file is built from the records in chain order. The 182 records of old block 3 are
  // followed at once by 327 of old block 2, values 509 to 835, so the half-empty block in the
  // middle is filled up.
  for (const auto& r : read.records) inOrder.records.push_back({PxShort(int16_t(r[0].integer))});
  EXPECT_EQ(written, ParadoxBytes(inOrder));
}

// A key of two fields whose records share the first: they are ordered by the second, and
// only records equal in both break the key.
TEST(ParadoxWrite, KeyedRecordsAreOrderedAndUniqueByEveryKeyField) {
  PxTable keyed{.tableName = "K",
                .fields = {{"A", kPxShort, 2}, {"B", kPxShort, 2}, {"C", kPxShort, 2}},
                .fileType = 0,
                .keyFields = 2};
  const std::vector<uint8_t> file = ParadoxBytes(keyed);
  const auto parsed = gamedb::ParseTable(file, "K.DB");
  const std::span<const uint8_t> header(file.data(), kPxHeaderSize);
  const Records given = {{Int(1), Int(5), Int(0)},
                         {Int(1), Int(-3), Int(1)},
                         {Int(0), Int(9), Int(2)},
                         {Int(1), Int(4), Int(3)}};
  for (const auto& [a, b, c] : {std::tuple{0, 9, 2}, {1, -3, 1}, {1, 4, 3}, {1, 5, 0}}) {
    keyed.records.push_back({PxShort(int16_t(a)), PxShort(int16_t(b)), PxShort(int16_t(c))});
  }
  EXPECT_EQ(gamedb::TableFileBytes(header, parsed.header, given, "K.DB"), ParadoxBytes(keyed));

  Records twice = given;
  twice[3][1] = Int(-3);
  EXPECT_EQ(ErrorText([&] { gamedb::TableFileBytes(header, parsed.header, twice, "K.DB"); }),
            "K.DB: key violation: records 2 and 4 both have the key (1, -3)");
}

TEST(ParadoxWrite, RecordsOfTheWrongShapeOrValueNameTableRecordAndField) {
  const std::vector<uint8_t> file = ParadoxBytes(MagicTable());
  const auto c = gamedb::ParseTable(file, "Magic.DB");
  const std::span<const uint8_t> header(file.data(), kPxHeaderSize);
  Records records = c.records;
  // Messages count records from 1, so index 1 is reported as record 2. The text is 13 bytes for a
  // field of 12.
  records[1][1] = Text("0123456789abc");
  EXPECT_EQ(ErrorText([&] { gamedb::TableFileBytes(header, c.header, records, "Magic.DB"); }),
            "Magic.DB: record 2, field MagName: 13 bytes do not fit in a field of 12");
  // Starts again from the records as read, so that the overlong name cannot cause the next error
  // too.
  records = c.records;
  // A record must have one value per field; one too few is reported by its counts, since no single
  // field is to blame.
  records[2].pop_back();
  EXPECT_EQ(ErrorText([&] { gamedb::TableFileBytes(header, c.header, records, "Magic.DB"); }),
            "Magic.DB: record 3 has 18 values for 19 fields");
}

TEST_F(TempDirTest, EditedTableReadsBackAndKeepsItsHeader) {
  // An original with header bytes the fixture layout leaves zero (update time, an unknown
  // byte): a writer that rebuilt the header instead of keeping it would lose them.
  std::vector<uint8_t> original = ParadoxBytes(MagicTable());
  // The formula gives nonzero values that differ from byte to byte, so a lost byte and a misplaced
  // one both show up.
  for (size_t at : {0x55, 0x60, 0x61, 0x62, 0x63, 0x7F0}) original[at] = uint8_t(at * 7 + 1);
  const fs::path path = dir / "Magic.DB";
  WriteFile(path, original);
  // An unusual mode that a newly created file would hardly get by itself, so the check at the end
  // shows that it was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  const ParadoxTable table(path);

  Records records = table.Records();
  records[0][1] = Text("\xC1\xD2\xBB\xF0\xBD\xA3\xB7\xA8");  // 烈火剑法
  records[0][8] = Int(-32767);                               // a NULL made a value
  records[2][4] = Value{};                                   // and a value made NULL
  std::vector<Value> added = records[1];
  added[0] = Int(26);
  // The copy goes in at index 1 and pushes the record it was made from to index 2, where the next
  // line erases it. Together with the record appended last, three records become four.
  records.insert(records.begin() + 1, added);
  records.erase(records.begin() + 2);  // the old second record, now third
  records.push_back(records[0]);
  gamedb::WriteTable(table, records);

  const ParadoxTable back(path);
  // Read through a new object, because `table` still holds the records from before the write.
  EXPECT_EQ(back.Records(), records);
  EXPECT_EQ(back.Text(1, back.Records()[0][1]), "烈火剑法");
  std::vector<uint8_t> now = ReadFile(path);
  ASSERT_EQ(now.size(), original.size());  // four records still fit in the one block
  for (size_t at = 0; at < kPxHeaderSize; ++at) {
    // Skips the words that have to change with the number of records; all other header bytes must
    // be those of the original.
    if (!IsChainWord(at)) {
      EXPECT_EQ(now[at], original[at]) << "header byte " << at;
    }
  }
  // The low byte of the record count, enough for a table this small.
  EXPECT_EQ(now[0x06], 4);
  // The lock file stays after a successful write, but no temporary file may.
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Magic.DB", ".Magic.DB.lock"}));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(TempDirTest, WritingThroughALinkReplacesTheTableItNames) {
  WriteParadox(dir / "Monster.DB", MonsterTable());
  // The target is relative, so it is resolved from the folder of the link.
  fs::create_symlink("Monster.DB", dir / "link.DB");
  const ParadoxTable table(dir / "link.DB");
  Records records = table.Records();
  records.resize(1);
  gamedb::WriteTable(table, records);
  // The writer has to follow the link before it puts the new file in place. Renaming onto link.DB
  // itself would turn the link into a regular file and leave Monster.DB with its old records.
  EXPECT_TRUE(fs::is_symlink(dir / "link.DB"));
  EXPECT_EQ(ParadoxTable(dir / "Monster.DB").Records(), records);
}

TEST_F(TempDirTest, RefusedTablesAreLeftByteIdentical) {
  PxTable memo = MagicTable();
  memo.fields.push_back({"Notes", kPxMemo, 20});
  WriteParadox(dir / "memo.DB", memo);
  PxTable encrypted = MagicTable();
  encrypted.encryption = 0xCAFE;
  WriteParadox(dir / "locked.DB", encrypted);
  WriteParadox(dir / "indexed.DB", MonsterTable());
  WriteFile(dir / "indexed.X02", {1});
  PxTable keyed = MonsterTable();
  keyed.fileType = 0;
  WriteParadox(dir / "keyed.DB", keyed);
  WriteParadox(dir / "Magic.DB", MagicTable());

  struct Case {
    const char* table;
    std::function<void(Records&)> change;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"memo.DB", [](Records& r) { r[0][19] = Text("new text"); },
       "memo.DB: record 1, field Notes: memo fields keep their data in the .MB file, which is "
       "not written"},
      {"locked.DB",
       {},
       "locked.DB: can only be read: the table is encrypted; its records cannot be read"},
      {"indexed.DB",
       {},
       "indexed.DB: can only be read: a secondary index cannot be kept with it: indexed.X02: "
       "truncated header: the file has 1 bytes"},
      {"keyed.DB", [](Records& r) { r[1][0] = r[0][0]; },
       "keyed.DB: key violation: records 1 and 2 both have the key (鹿)"},
      {"Magic.DB", [](Records& r) { r[0][0] = Int(-32768); },
       "Magic.DB: record 1, field MagID: -32768 is outside the short range -32767 to 32767"},
  };
  const std::set<std::string> names = FolderNames(dir);
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = ReadFile(dir / c.table);
    const ParadoxTable table(dir / c.table);
    Records records = table.Records();
    if (c.change) c.change(records);
    EXPECT_EQ(ErrorText([&] { gamedb::WriteTable(table, records); }), c.message);
    EXPECT_EQ(ReadFile(dir / c.table), before) << c.table;
  }
  EXPECT_EQ(FolderNames(dir), names);
}

TEST_F(TempDirTest, FailedWritesLeaveTheOldTableAndNoNewFile) {
  struct Case {
    const char* name;
    const char* size;
    bool readOnly;
    int records;  // in the new table
    std::string message;
  };
  // The two cases fail at different stages: the read-only medium when the lock file is to be made,
  // the full one later, while the new table is being written. 4000 * 60 = 240000 bytes cannot fit
  // in 64 KiB.
  for (const Case& c : {
           Case{"read-only", "1m", true, 5,
                "Magic.DB: cannot be locked: no lock file can be made beside it (Read-only file "
                "system), so it cannot be changed there; nothing was written"},
           // 4000 records of 60 bytes need about 240 KiB.
           Case{"full", "64k", false, 4000,
                "Magic.DB: cannot write the new table: cannot write the new file: No space "
                "left on device"},
       }) {
    SCOPED_TRACE(c.name);
    const fs::path medium = dir / c.name;
    ScratchMount disk(medium, c.size);
    // Skipping returns from the whole test, not just from this round of the loop. Mounting needs
    // rights that not every machine gives.
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
    const fs::path path = medium / "Magic.DB";
    WriteParadox(path, MagicTable());
    const std::vector<uint8_t> before = ReadFile(path);
    const ParadoxTable table(path);
    Records records;
    // Repeats the three records of the table until the wanted count is reached.
    for (int i = 0; i < c.records; ++i) records.push_back(table.Records()[size_t(i % 3)]);
    // Has to come after the table was written and read, since the fixture itself needs a writable
    // medium.
    if (c.readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    EXPECT_EQ(ErrorText([&] { gamedb::WriteTable(table, records); }), c.message);
    EXPECT_EQ(ReadFile(path), before);
    // Where the medium took the lock file, it stays as every writer's meeting point.
    std::set<std::string> left{"Magic.DB"};
    if (!c.readOnly) left.insert(".Magic.DB.lock");
    // No half-written file may remain, in particular not on the full disk, where it would go on
    // taking up space.
    EXPECT_EQ(FolderNames(medium), left);
  }
}

// What an interruption of a change to a keyed table leaves: before its marker the old pair
// stands and the new files are a dead writer's; after it, the next reader finishes the
// change. A marker that names anything but this table's own new files moves nothing.
TEST_F(TempDirTest, AnInterruptedChangeOfTableAndIndexEndsOldOrNew) {
  PxTable keyed = MagicTable();
  keyed.fileType = 0;
  WriteParadox(dir / "Magic.DB", keyed);
  gamedb::RebuildIndexes(dir / "Magic.DB");
  const std::vector<uint8_t> oldTable = ReadFile(dir / "Magic.DB");
  const std::vector<uint8_t> oldIndex = ReadFile(dir / "Magic.PX");
  const gamedb::ParadoxTable table(dir / "Magic.DB");
  Records records = table.Records();
  records.pop_back();
  const std::vector<uint8_t> newTable = gamedb::TableBytes(table, records);
  const std::vector<uint8_t> newIndex =
      gamedb::PrimaryIndexBytes(newTable, "Magic.DB", oldIndex, "Magic.PX");
  ASSERT_NE(newIndex, oldIndex);
  const auto interrupt = [&](const std::string& marker) {
    WriteFile(dir / "Magic.DB", oldTable);
    WriteFile(dir / "Magic.PX", oldIndex);
    WriteFile(dir / ".Magic.DB.writing-000000000001", newTable);
    WriteFile(dir / ".Magic.PX.writing-000000000002", newIndex);
    if (!marker.empty()) {
      WriteFile(dir / ".Magic.DB.commit", std::vector<uint8_t>(marker.begin(), marker.end()));
    }
  };
  const std::string names =
      ".Magic.DB.writing-000000000001\nMagic.DB\n.Magic.PX.writing-000000000002\nMagic.PX\n";

  interrupt(names);
  EXPECT_EQ(gamedb::ParadoxTable(dir / "Magic.DB").Records().size(), records.size());
  EXPECT_EQ(ReadFile(dir / "Magic.DB"), newTable);
  EXPECT_EQ(ReadFile(dir / "Magic.PX"), newIndex);
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Magic.DB", ".Magic.DB.lock", "Magic.PX"}));

  // No marker: the new files never took part in a change, and the next one clears them.
  interrupt("");
  const gamedb::ParadoxTable reread(dir / "Magic.DB");
  EXPECT_EQ(reread.Records(), table.Records());
  EXPECT_EQ(ReadFile(dir / "Magic.PX"), oldIndex);
  gamedb::WriteTable(reread, records);
  EXPECT_EQ(ReadFile(dir / "Magic.DB"), newTable);
  EXPECT_EQ(ReadFile(dir / "Magic.PX"), newIndex);
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Magic.DB", ".Magic.DB.lock", "Magic.PX"}));

  // A marker that names files outside the folder or not the table's moves nothing: the table
  // reads as it is, and no change is written beside a change it cannot tell the state of.
  for (const std::string& marker : {std::string(".Magic.DB.writing-000000000001\n../Magic.DB\n"),
                                    std::string(".Magic.DB.writing-000000000001\nStdItems.DB\n"),
                                    std::string("Notes.txt\nMagic.DB\nMagic.PX\nNotes.txt\n"),
                                    std::string("commit 1\nput\n")}) {
    SCOPED_TRACE(marker);
    interrupt(marker);
    const gamedb::ParadoxTable damaged(dir / "Magic.DB");
    EXPECT_EQ(damaged.Records(), table.Records());
    EXPECT_EQ(ReadFile(dir / "Magic.PX"), oldIndex);
    EXPECT_THROW(gamedb::WriteTable(damaged, records), gamedb::TableError);
    EXPECT_EQ(ReadFile(dir / "Magic.DB"), oldTable);
    EXPECT_EQ(ReadFile(dir / "Magic.PX"), oldIndex);
    EXPECT_TRUE(std::filesystem::exists(dir / ".Magic.DB.commit"));
    std::filesystem::remove(dir / ".Magic.DB.commit");
  }
}
