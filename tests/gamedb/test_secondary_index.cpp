// Secondary indexes as the database engine keeps them: rebuilt from the table, they give the
// engine's records in the engine's order, and every change of the table moves them with it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ParadoxBuilder.h"
#include "ParadoxSamples.h"
#include "ParadoxTable.h"
#include "PrimaryIndex.h"
#include "SecondaryIndex.h"
#include "SqlSession.h"
#include "TableWriter.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

constexpr size_t kCityBytes = 15, kRecordBytes = 21;  // CUSTOMER.X06: City, CustNo, Blk Num

// The CustNo of each record of CUSTOMER's index on City, in the index's order, each with the
// table block it names.
std::vector<std::pair<int, int>> CustomersInIndexOrder(const fs::path& index) {
  const std::vector<uint8_t> file = FileBytes(index);
  const gamedb::TableHeader h = gamedb::ParseHeader(file, index.filename().string(), true);
  std::vector<std::pair<int, int>> order;
  for (const gamedb::BlockRef& b : gamedb::WalkChain(h, file, index.filename().string())) {
    for (uint32_t r = 0; r < b.records; ++r) {
      const uint8_t* p = file.data() + b.offset + r * h.recordSize;
      const uint8_t* no = p + kCityBytes;
      const uint8_t* block = no + 4;
      order.emplace_back(
          int(uint32_t(no[0] << 24 | no[1] << 16 | no[2] << 8 | no[3]) ^ 0x80000000u),
          (block[0] << 8 | block[1]) ^ 0x8000);
    }
  }
  return order;
}

std::vector<int> Numbers(const std::vector<std::pair<int, int>>& order) {
  std::vector<int> numbers;
  for (const auto& [no, block] : order) numbers.push_back(no);
  return numbers;
}

class SecondaryIndexTest : public ParadoxSampleTest {};

}  // namespace

// From the table alone (and the old files' headers), the engine's own index on City and the
// index over its blocks come back record for record, in the engine's order.
TEST_F(SecondaryIndexTest, TheEnginesIndexIsRebuiltAsItWroteIt) {
  const std::vector<uint8_t> table = FileBytes(Samples() / "db" / "CUSTOMER.DB");
  const std::vector<uint8_t> records = FileBytes(Samples() / "db" / "CUSTOMER.X06");
  const std::vector<uint8_t> index = FileBytes(Samples() / "db" / "CUSTOMER.Y06");
  const gamedb::TableHeader header = gamedb::ParseHeader(table, "CUSTOMER.DB");
  const gamedb::SecondaryIndexLayout layout =
      gamedb::DescribeSecondaryIndex(records, header, "CUSTOMER.X06");
  EXPECT_EQ(layout.fields, std::vector<size_t>{5});  // City
  EXPECT_TRUE(layout.maintained);
  EXPECT_FALSE(layout.composite);
  EXPECT_TRUE(layout.order.caseSensitive);

  const std::vector<uint8_t> made =
      gamedb::SecondaryIndexRecords(table, "CUSTOMER.DB", layout, records, "CUSTOMER.X06");
  EXPECT_TRUE(gamedb::SaysTheSame(records, made));
  EXPECT_EQ(made.size(), records.size());
  const std::vector<uint8_t> madeIndex =
      gamedb::PrimaryIndexBytes(made, "CUSTOMER.X06", index, "CUSTOMER.Y06");
  EXPECT_TRUE(gamedb::SaysTheSame(index, madeIndex));
  EXPECT_EQ(madeIndex[4], 4);  // a secondary index's own index
}

// An update of the indexed field moves the record, and its index follows; the update undone
// gives back the engine's files byte for byte.
TEST_F(SecondaryIndexTest, AnUpdateOfTheIndexedFieldMovesTheRecord) {
  const fs::path table = Copy("db/CUSTOMER.DB");
  const std::vector<uint8_t> engineRecords = FileBytes(dir / "CUSTOMER.X06");
  const std::vector<uint8_t> engineIndex = FileBytes(dir / "CUSTOMER.Y06");
  const std::vector<int> engineOrder = {12, 13, 14, 2,  7, 9, 15, 16, 17, 1,
                                        3,  4,  5,  20, 6, 8, 10, 11, 18, 19};
  ASSERT_EQ(Numbers(CustomersInIndexOrder(dir / "CUSTOMER.X06")), engineOrder);

  gamedb::SqlSession session(dir);
  session.Run("UPDATE CUSTOMER SET City = 'Aaa' WHERE CustNo = 20");
  EXPECT_EQ(CustomersInIndexOrder(dir / "CUSTOMER.X06").front(), std::make_pair(20, 4));
  std::vector<int> moved = engineOrder;
  std::erase(moved, 20);
  moved.insert(moved.begin(), 20);
  EXPECT_EQ(Numbers(CustomersInIndexOrder(dir / "CUSTOMER.X06")), moved);
  // The index over the records' blocks names the new first key.
  const std::vector<uint8_t> index = FileBytes(dir / "CUSTOMER.Y06");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&index[0x806])), "Aaa");
  EXPECT_EQ(gamedb::ParadoxTable(table).Records().size(), 20u);

  // Deleting records takes them out, and the block numbers follow the table's new blocks.
  session.Run("DELETE FROM CUSTOMER WHERE CustNo <= 5");
  const auto left = CustomersInIndexOrder(dir / "CUSTOMER.X06");
  ASSERT_EQ(left.size(), 15u);
  for (const auto& [no, block] : left) {
    EXPECT_EQ(block, (no - 6) / 5 + 1) << no;  // five records a block, in key order
  }

  // The engine's table back, its indexes rebuilt: the engine's indexes, byte for byte.
  fs::remove(dir / "CUSTOMER.DB");
  fs::copy_file(Samples() / "db" / "CUSTOMER.DB", dir / "CUSTOMER.DB");
  fs::permissions(dir / "CUSTOMER.DB", fs::perms::owner_write, fs::perm_options::add);
  gamedb::RebuildIndexes(table);
  EXPECT_EQ(FileBytes(dir / "CUSTOMER.X06"), engineRecords);
  EXPECT_EQ(FileBytes(dir / "CUSTOMER.Y06"), engineIndex);
}

// A composite or named index says whether it is case-sensitive only through the order its
// records are in: kept in that order after a change, whether the engine maintains it (with
// its .YG0) or not (without one).
TEST_F(SecondaryIndexTest, ACompositeIndexKeepsTheOrderItsRecordsAreIn) {
  for (const bool maintained : {true, false}) {
    SCOPED_TRACE(maintained);
    const fs::path table = Copy("db/CUSTOMER.DB");
    gamedb::SqlSession(dir).Run("UPDATE CUSTOMER SET City = 'aptos' WHERE CustNo = 1");
    // As bytes "aptos" sorts after every capital; in any letter case, before "Aptos" 12.
    std::vector<uint8_t> records = FileBytes(dir / "CUSTOMER.X06");
    ASSERT_EQ(CustomersInIndexOrder(dir / "CUSTOMER.X06").back().first, 1);
    std::rotate(records.begin() + 0x806, records.begin() + 0x806 + 19 * kRecordBytes,
                records.begin() + 0x806 + 20 * kRecordBytes);
    records[4] = maintained ? 8 : 6;
    std::vector<uint8_t> index = FileBytes(dir / "CUSTOMER.Y06");
    index[4] = 7;
    fs::remove(dir / "CUSTOMER.X06");
    fs::remove(dir / "CUSTOMER.Y06");
    WriteBytes(dir / "CUSTOMER.XG0", records);
    if (maintained) WriteBytes(dir / "CUSTOMER.YG0", index);

    const gamedb::ParadoxTable before(table);
    ASSERT_EQ(before.SecondaryIndexes().size(), 1u);
    EXPECT_FALSE(before.SecondaryIndexes()[0].layout.order.caseSensitive);
    EXPECT_FALSE(before.ReadOnly()) << before.ReadOnlyReason();

    gamedb::SqlSession(dir).Run("UPDATE CUSTOMER SET City = 'los gatos' WHERE CustNo = 5");
    EXPECT_EQ(
        Numbers(CustomersInIndexOrder(dir / "CUSTOMER.XG0")),
        (std::vector<int>{1, 12, 13, 14, 2, 5, 7, 9, 15, 16, 17, 3, 4, 20, 6, 8, 10, 11, 18, 19}));
    EXPECT_EQ(FileBytes(dir / "CUSTOMER.XG0")[4], maintained ? 8 : 6);
    EXPECT_EQ(fs::exists(dir / "CUSTOMER.YG0"), maintained);
    if (maintained) {
      const std::vector<uint8_t> after = FileBytes(dir / "CUSTOMER.YG0");
      EXPECT_EQ(after[4], 7);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x806])), "aptos");
    }
    for (const char* name : {"CUSTOMER.XG0", "CUSTOMER.YG0"}) fs::remove(dir / name);
  }
}

// An index that does not fit its table is not rewritten into something else: the table can
// then only be read, and says why.
TEST_F(SecondaryIndexTest, AnIndexThatDoesNotFitItsTableMakesItReadOnly) {
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    const char* reason;
  };
  for (const Case& c :
       {Case{"City as bytes", 0x78, 0x18, "the table has no field City of its type and size"},
        Case{"CustNo as a long", 0x7A, 0x04, "its field CustNo is not the table's key field"},
        Case{"Blk Num as text", 0x7C, 0x01, "its last field Blk Num is not a block number"},
        Case{"a data table", 0x04, 2, "file type 2 is not a secondary index"}}) {
    SCOPED_TRACE(c.what);
    const fs::path table = Copy("db/CUSTOMER.DB");
    std::vector<uint8_t> records = FileBytes(dir / "CUSTOMER.X06");
    records[c.at] = c.value;
    WriteBytes(dir / "CUSTOMER.X06", records);
    const gamedb::ParadoxTable read(table);
    EXPECT_TRUE(read.ReadOnly());
    EXPECT_NE(read.ReadOnlyReason().Text().find(c.reason), std::string::npos)
        << read.ReadOnlyReason().Text();
  }
}

// In an index that takes letters in either case alike, a GBK character's second byte, which
// may be an ASCII letter's, is still compared as it is: "\xB0\x41" and "\xB0\x61" are two
// characters, not one in two cases.
TEST(SecondaryIndexOrder, LettersAreFoldedButNotTheSecondByteOfAGbkCharacter) {
  using namespace fixtures;
  PxTable magic = MagicTable();
  magic.fileType = 0;
  const std::vector<PxCell> pattern = magic.records[0];
  magic.records.clear();
  for (const auto& [id, name] : std::vector<std::pair<int16_t, std::string>>{
           {1, "ab"}, {2, "AC"}, {3, "\xB0\x61"}, {4, "\xB0\x41"}}) {
    magic.records.push_back(pattern);
    magic.records.back()[0] = PxShort(id);
    magic.records.back()[1] = PxAlpha(name);
  }
  // A composite index whose records show letters in either case alike: "ab" before "AC".
  PxTable byName;
  byName.fields = {magic.fields[1], magic.fields[0], {"Blk Num", kPxShort, 2}};
  byName.fileType = 8;
  byName.keyFields = 2;
  byName.records = {{PxAlpha("ab"), PxShort(1), PxShort(1)},
                    {PxAlpha("AC"), PxShort(2), PxShort(1)}};
  const std::vector<uint8_t> table = ParadoxBytes(magic), old = ParadoxBytes(byName);
  const gamedb::SecondaryIndexLayout layout =
      gamedb::DescribeSecondaryIndex(old, gamedb::ParseHeader(table, "Magic.DB"), "Magic.XG0");
  EXPECT_FALSE(layout.order.caseSensitive);
  EXPECT_TRUE(layout.maintained && layout.composite);

  const std::vector<uint8_t> made =
      gamedb::SecondaryIndexRecords(table, "Magic.DB", layout, old, "Magic.XG0");
  const gamedb::TableHeader h = gamedb::ParseHeader(made, "Magic.XG0", true);
  std::vector<int> ids;
  for (const gamedb::BlockRef& b : gamedb::WalkChain(h, made, "Magic.XG0")) {
    for (uint32_t r = 0; r < b.records; ++r) {
      const uint8_t* id = made.data() + b.offset + r * h.recordSize + 12;
      ids.push_back((id[0] << 8 | id[1]) ^ 0x8000);
    }
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 3}));
}
