// Tables the database engine wrote: read as an independent reader reads them, and written
// back without touching what a change did not change.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <fstream>
#include <iterator>

#include "ParadoxSamples.h"
#include "ParadoxTable.h"
#include "PxlibCompare.h"
#include "SqlSession.h"
#include "TableWriter.h"

namespace fs = std::filesystem;
using gamedb::Value;

namespace {

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each record's bytes, in the chain's order: what a rewrite must keep, wherever the blocks
// put them.
std::vector<std::vector<uint8_t>> RecordBytes(const fs::path& path) {
  const std::vector<uint8_t> file = FileBytes(path);
  const gamedb::TableHeader h = gamedb::ParseHeader(file, path.filename().string());
  std::vector<std::vector<uint8_t>> records;
  for (const gamedb::BlockRef& block : gamedb::WalkChain(h, file, path.filename().string())) {
    for (uint32_t r = 0; r < block.records; ++r) {
      const auto at = file.begin() + long(block.offset + size_t(r) * h.recordSize);
      records.emplace_back(at, at + h.recordSize);
    }
  }
  return records;
}

class PxlibSampleTest : public ParadoxSampleTest {
 protected:
  static void SetUpTestSuite() { PX_boot(); }
  static void TearDownTestSuite() { PX_shutdown(); }
};

const char* const kReadable[] = {
    "areas/AREACODE.DB", "areas/STATES.DB",      "db/AREACODE.DB",    "db/CONTACTS.DB",
    "db/CUSTOMER.DB",    "db/DECIMAL.DB",        "db/GENERAL.DB",     "db/ORDERS.DB",
    "db/ROMAN8.db",      "fields/bcd.db",        "fields/bytes.db",   "fields/date35.db",
    "fields/date4.db",   "fields/date5.db",      "fields/date7.db",   "fields/fmemo.db",
    "fields/graphic.db", "fields/graphic240.db", "fields/logical.db", "fields/long.db",
    "fields/memo.db",    "fields/ole.db",        "fields/time.db",    "fields/timestamp.db",
    "joins/A.db",        "joins/destination.db", "joins/origin.db"};

// The unkeyed tables without memos, which our engine writes.
const char* const kWritable[] = {"areas/AREACODE.DB",   "db/CONTACTS.DB",       "db/DECIMAL.DB",
                                 "db/ROMAN8.db",        "fields/bcd.db",        "fields/bytes.db",
                                 "fields/date35.db",    "fields/date4.db",      "fields/date5.db",
                                 "fields/date7.db",     "fields/logical.db",    "fields/time.db",
                                 "fields/timestamp.db", "joins/destination.db", "joins/origin.db"};

}  // namespace

TEST_F(PxlibSampleTest, EveryTableReadsAsPxlibReadsIt) {
  for (const char* name : kReadable) CompareWithPxlib(Samples() / name);
}

// Records come back byte for byte, whatever forms the engine left in them: BCD of every
// sign, alpha bytes past the text, logicals.
TEST_F(PxlibSampleTest, ARewriteKeepsEveryRecordsBytes) {
  for (const char* name : kWritable) {
    SCOPED_TRACE(name);
    const fs::path copy = Copy(name);
    const auto before = RecordBytes(copy);
    const gamedb::ParadoxTable table(copy);
    ASSERT_FALSE(table.ReadOnly()) << table.ReadOnlyReasons().front();
    gamedb::WriteTable(table, table.Records());
    EXPECT_EQ(RecordBytes(copy), before);
    CompareWithPxlib(copy);
  }
}

// One changed value is encoded; the negative values and the digits no decimal can hold, in
// the records the change left alone, keep their bytes, so pxlib still reads them.
TEST_F(PxlibSampleTest, AChangeOfOneBcdValueLeavesTheOthersAlone) {
  const fs::path copy = Copy("fields/bcd.db");
  const auto before = RecordBytes(copy);
  const gamedb::ParadoxTable table(copy);
  EXPECT_EQ(table.Records()[0][2].text, "0.1229999999999999980;00>00000;?4:");
  auto records = table.Records();
  records[0][0] = Value{.null = false, .text = "-7.25"};
  gamedb::WriteTable(table, records);

  const auto after = RecordBytes(copy);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_TRUE(std::equal(after[0].begin() + 17, after[0].end(), before[0].begin() + 17));
  EXPECT_EQ(after[0][0], 0x40 | 2);  // negative, two places
  EXPECT_EQ(gamedb::ParadoxTable(copy).Records()[0][0].text, "-7.25");
  CompareWithPxlib(copy);
}

// A new record without a number gets the next one; the header's counter, which the engine
// counts on, never falls behind a stored number.
TEST_F(PxlibSampleTest, AutoincrementNumbersNewRecordsAndKeepsTheCounterAhead) {
  const fs::path copy = Copy("joins/destination.db");
  const auto counter = [&] { return gamedb::ParadoxTable(copy).Header().autoIncrement; };
  ASSERT_EQ(counter(), 1u);
  const auto named = [](const char* name) {
    return std::vector<Value>{Value{}, Value{.null = false, .text = name}};
  };
  auto records = gamedb::ParadoxTable(copy).Records();
  records.push_back(named("x"));
  gamedb::WriteTable(gamedb::ParadoxTable(copy), records);
  EXPECT_EQ(gamedb::ParadoxTable(copy).Records().back()[0].integer, 2);
  EXPECT_EQ(counter(), 2u);

  records = gamedb::ParadoxTable(copy).Records();
  records.push_back(named("y"));
  records.back()[0] = Value{.null = false, .integer = 10};
  records.push_back(named("z"));
  gamedb::WriteTable(gamedb::ParadoxTable(copy), records);
  const auto ids = gamedb::ParadoxTable(copy).Records();
  EXPECT_EQ(ids[2][0].integer, 10);
  EXPECT_EQ(ids[3][0].integer, 11);
  EXPECT_EQ(counter(), 11u);
  CompareWithPxlib(copy);
}

// Through SQL too: a statement that changes one value leaves the BCD values it did not touch,
// negative ones and those with digits above 9, as they were.
TEST_F(PxlibSampleTest, SqlChangesOneBcdValueAndLeavesTheOthersAlone) {
  const fs::path copy = Copy("fields/bcd.db");
  const auto before = RecordBytes(copy);
  gamedb::SqlSession session(dir);
  session.Run("UPDATE bcd SET A = '2.5' WHERE rowid = 1");
  const auto after = RecordBytes(copy);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_TRUE(std::equal(after[0].begin() + 17, after[0].end(), before[0].begin() + 17));
  EXPECT_EQ(gamedb::ParadoxTable(copy).Records()[0][0].text, "2.50");
  CompareWithPxlib(copy);
}
