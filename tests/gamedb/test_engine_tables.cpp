// Tables the database engine wrote: read as an independent reader reads them, and written
// back without touching what a change did not change.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "ParadoxSamples.h"
#include "ParadoxTable.h"
#include "PrimaryIndex.h"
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
  EXPECT_EQ(table.Records()[0][2].text, "0.122999999999999998");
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

// Memos come whole from the .MB (or from the record, where it holds them whole), formatted
// memos without their formatting, blobs as their bytes and graphics as picture files.
TEST_F(PxlibSampleTest, MemosAndBlobsReadWholeFromTheMbFile) {
  struct Case {
    const char* table;
    size_t record, field, size;
    std::string begins, shown;
  };
  for (const Case& c : {
           Case{"db/CUSTOMER.DB", 3, 8, 56864, " The PARADOX File Structure", ""},
           Case{"fields/memo.db", 0, 1, 555, "0123456789001234", ""},
           Case{"fields/memo.db", 1, 1, 12, "01234567890\n", ""},  // in the record alone
           Case{"fields/fmemo.db", 0, 1, 3, "123", "123"},
           Case{"fields/fmemo.db", 1, 1, 560, "01234567890012345678", ""},
           Case{"fields/graphic.db", 1, 1, 9618, "BM", "<blob 9,618 bytes>"},
           Case{"fields/graphic240.db", 0, 1, 20078, "BMnN", "<blob 20,078 bytes>"},
           Case{"fields/ole.db", 0, 1, 365928, "", "<blob 365,928 bytes>"},
       }) {
    SCOPED_TRACE(std::string(c.table) + " record " + std::to_string(c.record + 1));
    const gamedb::ParadoxTable table(Samples() / c.table);
    const Value& v = table.Records().at(c.record).at(c.field);
    EXPECT_EQ(v.text.size(), c.size);
    EXPECT_EQ(v.text.substr(0, c.begins.size()), c.begins);
    if (!c.shown.empty()) {
      EXPECT_EQ(table.Text(c.field, v), c.shown);
    }
  }
}

// A .MB that is missing or damaged is named, with what is wrong; nothing crashes.
TEST_F(PxlibSampleTest, AMissingOrDamagedMbFileIsNamed) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;  // none: the file is removed
    std::string fault;
  };
  for (const Case& c : {
           Case{"missing", nullptr, "memo.MB: is missing"},
           Case{"cut in the slots", [](auto& b) { b.resize(0x1100); }, "past the end"},
           Case{"cut in the item", [](auto& b) { b.resize(0x1200); }, "runs past"},
           Case{"cut before the block", [](auto& b) { b.resize(0x1000); }, "past the end"},
           Case{"block type", [](auto& b) { b[0x1000] = 2; }, "is in a block of type 2"},
           Case{"empty slot", [](auto& b) { b[0x1000 + 12 + 63 * 5] = 0; }, "an empty slot"},
           Case{"slot too long", [](auto& b) { b[0x1000 + 12 + 63 * 5] = 0xFF; }, "runs past"},
       }) {
    SCOPED_TRACE(c.name);
    const fs::path copy = Copy("fields/memo.db");
    const fs::path mb = dir / "memo.mb";
    if (c.damage) {
      std::vector<uint8_t> bytes = FileBytes(mb);
      c.damage(bytes);
      std::ofstream(mb, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    } else {
      fs::remove(mb);
    }
    try {
      gamedb::ParadoxTable table(copy);
      ADD_FAILURE() << "no error";
    } catch (const gamedb::TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("memo."), std::string::npos) << e.what();
      // The fault is a template the windows translate, not English text pasted together.
      const auto find = [](const filesafe::Message& m, const auto& self) -> bool {
        if (m.Context() == "gamedb" &&
            (m.Template().starts_with("the item at") || m.Template().starts_with("is missing"))) {
          return true;
        }
        for (const filesafe::Message& a : m.Arguments()) {
          if (self(a, self)) return true;
        }
        return false;
      };
      EXPECT_TRUE(find(e.message(), find)) << e.what();
    }
  }
}

namespace {

struct KeyedSample {
  const char *table, *index;
};
const KeyedSample kIndexed[] = {{"db/AREACODE.DB", "db/AREACODE.PX"},
                                {"db/CUSTOMER.DB", "db/CUSTOMER.PX"},
                                {"db/GENERAL.DB", "db/GENERAL.PX"},
                                {"db/ORDERS.DB", "db/ORDERS.PX"},
                                {"fields/fmemo.db", "fields/fmemo.px"},
                                {"fields/graphic.db", "fields/graphic.px"},
                                {"fields/graphic240.db", "fields/graphic240.px"},
                                {"fields/long.db", "fields/long.px"},
                                {"fields/memo.db", "fields/memo.px"},
                                {"fields/ole.db", "fields/ole.px"},
                                {"joins/A.db", "joins/A.PX"}};

constexpr size_t kIndexHeader = 0x800;

// The parts of an index's blocks that hold something: each block's header and its records.
// The rest of a block is whatever the engine's memory held (AREACODE.PX has such bytes), and
// the engine may end the file after the last record's KiB instead of the block's end.
std::vector<uint8_t> UsedBlockBytes(const std::vector<uint8_t>& index) {
  const size_t blockBytes = size_t(index.at(5)) * 1024;
  const size_t recordSize = size_t(index[0]) | size_t(index[1]) << 8;
  const size_t blocks = size_t(index[0x0C]) | size_t(index[0x0D]) << 8;
  std::vector<uint8_t> used;
  for (size_t b = 0; b < blocks; ++b) {
    const size_t at = kIndexHeader + b * blockBytes;
    const int16_t more = int16_t(index.at(at + 4) | index.at(at + 5) << 8);
    const size_t end = at + 6 + size_t(more + int(recordSize));
    used.insert(used.end(), index.begin() + long(at), index.begin() + long(end));
  }
  return used;
}

}  // namespace

// From its table alone and the old index's header, every index the engine wrote comes back
// byte for byte in what it holds. Without an old index, the header differs from the engine's
// only where it holds nothing the format uses: the engine's own pointers into its working
// memory (0x30 to 0x37, and the four bytes before the index's name), counters it changes as
// it works (0x12, 0x2C, 0x2D, 0x49), and the name the index was made under ("resttemp.PX"
// after a restructure); and in the block size, which the engine chose 4 KiB for some indexes
// of tables with 2 KiB blocks, where a new index takes the table's.
TEST_F(PxlibSampleTest, PrimaryIndexesAreRebuiltAsTheEngineWroteThem) {
  for (const KeyedSample& s : kIndexed) {
    SCOPED_TRACE(s.table);
    const std::vector<uint8_t> table = FileBytes(Samples() / s.table);
    const std::vector<uint8_t> engine = FileBytes(Samples() / s.index);
    const std::string name = fs::path(s.table).filename().string();
    const auto kept = gamedb::PrimaryIndexBytes(table, name, engine, "x.PX");
    EXPECT_TRUE(std::equal(kept.begin(), kept.begin() + kIndexHeader, engine.begin()));
    EXPECT_EQ(UsedBlockBytes(kept), UsedBlockBytes(engine));
    EXPECT_EQ(kept.size(), kIndexHeader + size_t(kept[5]) * 1024);

    const std::string stem = fs::path(s.table).stem().string();
    const auto fresh = gamedb::PrimaryIndexBytes(table, name, {}, stem + ".PX");
    const size_t keys = engine[0x21];
    const size_t namePointer = 0x58 + 2 * keys;
    const size_t nameBytes = engine[0x39] >= 12 ? 261 : 79;
    std::set<size_t> unused = {0x05, 0x12, 0x2C, 0x2D};
    for (size_t at = 0x30; at < 0x38; ++at) unused.insert(at);
    unused.insert(0x49);
    for (size_t at = namePointer; at < namePointer + 4 + nameBytes; ++at) unused.insert(at);
    for (size_t at = 0; at < kIndexHeader; ++at) {
      if (!unused.count(at)) {
        EXPECT_EQ(int(fresh[at]), int(engine[at])) << "header byte " << at;
      }
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fresh[namePointer + 4])), stem + ".PX");
    if (fresh[5] == engine[5]) {
      EXPECT_EQ(UsedBlockBytes(fresh), UsedBlockBytes(engine));
    }
  }
}

// Reindexing a table the engine wrote gives back its own index file byte for byte, what its
// memory left in the blocks and a last block cut short (AREACODE.PX) included.
TEST_F(PxlibSampleTest, ReindexGivesBackTheEnginesOwnIndexes) {
  for (const KeyedSample& s : kIndexed) {
    SCOPED_TRACE(s.table);
    const fs::path copy = Copy(s.table);
    const fs::path index = dir / fs::path(s.index).filename();
    gamedb::RebuildIndexes(copy);
    EXPECT_EQ(FileBytes(index), FileBytes(Samples() / s.index));
  }
}

// The index of a keyed table without records names block 1 as its root, as the engine's
// does, though it has no blocks.
TEST_F(PxlibSampleTest, TheIndexOfAnEmptyTableNamesBlockOneItsRoot) {
  const fs::path copy = Copy("db/ORDERS.DB");
  gamedb::WriteTable(gamedb::ParadoxTable(copy), {});
  const std::vector<uint8_t> index = FileBytes(dir / "ORDERS.PX");
  ASSERT_EQ(index.size(), kIndexHeader);
  EXPECT_EQ(index[0x0C] | index[0x0D] << 8, 0);  // blocks
  EXPECT_EQ(index[0x0E] | index[0x0F] << 8, 0);  // first block
  EXPECT_EQ(index[0x1E] | index[0x1F] << 8, 1);  // the root
  EXPECT_EQ(index[0x06], 0);                     // records
  EXPECT_TRUE(gamedb::ParadoxTable(copy).Records().empty());
}

namespace {

std::vector<double> OrderNumbers(const fs::path& table) {
  std::vector<double> keys;
  const gamedb::ParadoxTable read(table);
  for (const auto& r : read.Records()) keys.push_back(r[0].real);
  return keys;
}

// pxlib reading the table through its primary index: the records it finds there by number
// must be the table's, in key order.
void ExpectPxlibFindsRecordsThroughTheIndex(const fs::path& table, const fs::path& index) {
  pxdoc_t* doc = PX_new();
  pxdoc_t* px = PX_new();
  ASSERT_EQ(PX_open_file(doc, table.c_str()), 0);
  ASSERT_EQ(PX_open_file(px, index.c_str()), 0);
  ASSERT_EQ(PX_read_primary_index(px), 0);
  ASSERT_EQ(PX_add_primary_index(doc, px), 0);
  const std::vector<double> keys = OrderNumbers(table);
  for (size_t r : {size_t(0), keys.size() / 2, keys.size() - 1}) {
    pxval_t** values = PX_retrieve_record(doc, int(r));
    ASSERT_NE(values, nullptr) << r;
    EXPECT_EQ(values[0]->value.dval, keys[r]) << r;
    FreePxRecord(doc, values, PX_get_num_fields(doc));
  }
  PX_close(doc);
  PX_delete(doc);
  PX_close(px);
  PX_delete(px);
}

}  // namespace

// Inserts, key changes and deletes keep the records in key order and the index true to
// them: the index a write leaves is the one reindex makes of the result, and pxlib finds
// the records through it.
TEST_F(PxlibSampleTest, KeyedTablesTakeInsertsKeyChangesAndDeletes) {
  const fs::path copy = Copy("db/ORDERS.DB");
  const gamedb::ParadoxTable before(copy);
  auto records = before.Records();
  records[0][0].real = 99999;  // to the end
  const double between = (records[10][0].real + records[11][0].real) / 2;
  records.erase(records.begin() + 5);
  records.push_back(records[20]);
  records.back()[0].real = between;
  gamedb::WriteTable(before, records);

  const std::vector<double> keys = OrderNumbers(copy);
  EXPECT_EQ(keys.size(), 224u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.back(), 99999);
  EXPECT_NE(std::find(keys.begin(), keys.end(), between), keys.end());
  const std::vector<uint8_t> written = FileBytes(dir / "ORDERS.PX");
  gamedb::RebuildIndexes(copy);
  EXPECT_EQ(FileBytes(dir / "ORDERS.PX"), written);
  CompareWithPxlib(copy);
  ExpectPxlibFindsRecordsThroughTheIndex(copy, dir / "ORDERS.PX");
}

// 5,000 orders fill 179 blocks, more than one index block describes: a second level.
TEST_F(PxlibSampleTest, ALargeKeyedTableGetsAnIndexOfTwoLevels) {
  const fs::path copy = Copy("db/ORDERS.DB");
  const gamedb::ParadoxTable before(copy);
  std::vector<std::vector<Value>> records;
  for (int i = 5000; i > 0; --i) {
    records.push_back(before.Records()[size_t(i) % 224]);
    records.back()[0].real = i;
  }
  gamedb::WriteTable(before, records);
  const std::vector<uint8_t> index = FileBytes(dir / "ORDERS.PX");
  ASSERT_GE(index.size(), 0x800u);
  EXPECT_EQ(index[0x20], 2);                           // levels
  EXPECT_EQ(index[0x1E] | index[0x1F] << 8, 1);        // the root
  EXPECT_EQ(index[0x0C] | index[0x0D] << 8, 3);        // and two blocks of level 1
  EXPECT_EQ(index[0x06] | index[0x07] << 8, 179 + 2);  // their records and the root's

  // The root, block 1: a record for each block of level 1 (blocks 2 and 3), with the key of
  // the first table block it describes and the count of the table's records under it.
  const std::vector<uint8_t> table = FileBytes(copy);
  const std::vector<gamedb::BlockRef> chain =
      gamedb::WalkChain(gamedb::ParseHeader(table, "ORDERS.DB"), table, "ORDERS.DB");
  ASSERT_EQ(chain.size(), 179u);
  const size_t recordSize = size_t(index[0]) | size_t(index[1]) << 8;
  const size_t keyBytes = recordSize - 6, blockBytes = size_t(index[5]) * 1024;
  // The engine fills an index block to one record fewer than fit.
  const size_t perBlock = (blockBytes - 6) / recordSize - 1;
  const auto recordShort = [](const uint8_t* p) { return (p[0] << 8 | p[1]) ^ 0x8000; };
  const uint8_t* root = index.data() + kIndexHeader;
  ASSERT_EQ(int16_t(root[4] | root[5] << 8), int(recordSize)) << "two records";
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* record = root + 6 + i * recordSize;
    const uint8_t* firstKey = table.data() + chain[i * perBlock].offset;
    EXPECT_TRUE(std::equal(record, record + keyBytes, firstKey));
    EXPECT_EQ(recordShort(record + keyBytes), int(2 + i));
    size_t under = 0;
    for (size_t b = i * perBlock; b < std::min(chain.size(), (i + 1) * perBlock); ++b)
      under += chain[b].records;
    EXPECT_EQ(recordShort(record + keyBytes + 2), int(under));
    EXPECT_EQ(recordShort(record + keyBytes + 4), 0);
  }
  EXPECT_EQ(OrderNumbers(copy).front(), 1);
  CompareWithPxlib(copy);
  ExpectPxlibFindsRecordsThroughTheIndex(copy, dir / "ORDERS.PX");
}
