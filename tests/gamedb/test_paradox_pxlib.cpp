// An independent reader reads our fixture tables: the values it finds must be ours. This
// checks the fixtures against the format as well as the reader against the fixtures.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <climits>
#include <cstring>

#include "ItemsExtension.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "PxlibCompare.h"
#include "TableWriter.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::FieldType;
namespace fs = std::filesystem;

namespace {

PxTable EveryType() {
  PxTable t{.tableName = "types",
            .fields = {{"A", kPxAlpha, 6},
                       {"S", kPxShort, 2},
                       {"L", kPxLong, 4},
                       {"N", kPxNumber, 8},
                       {"C", kPxCurrency, 8},
                       {"B", kPxLogical, 1},
                       {"D", kPxDate, 4},
                       {"T", kPxTime, 4},
                       {"TS", kPxTimestamp, 8},
                       {"AI", kPxAutoInc, 4},
                       {"BCD", kPxBcd, 2},
                       {"Y", kPxBytes, 3}}};
  t.records = {{PxAlpha("\xBB\xF0"),
                PxShort(-32767),
                PxLong(-2147483647),
                PxDouble(-0.25),
                PxDouble(19.99),
                PxLogical(false),
                PxLong(730120),
                PxLong(3723000),
                PxDouble(63082281600000.0),
                PxLong(7),
                PxBcd("12.5", 2),
                {1, 2, 3}},
               {PxAlpha("abcdef"),
                PxShort(0),
                PxLong(0),
                PxDouble(0),
                PxDouble(1e9),
                PxLogical(true),
                PxLong(1),
                PxLong(0),
                PxDouble(86400000.0),
                PxLong(1),
                PxBcd("98765.4", 2),
                {0xFF, 0, 0x80}},
               {},
               // A negative BCD value: read as NULL unless its first byte is the engine's.
               {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, PxBcd("-12.5", 2), {}}};
  return t;
}

}  // namespace

TEST_F(TempDirTest, PxlibReadsTheSameValues) {
  PX_boot();
  WriteParadox(dir / "Magic.DB", MagicTable());
  WriteParadox(dir / "Monster.DB", MonsterTable());
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  WriteParadox(dir / "types.DB", EveryType());
  PxTable multi = StdItemsTable();
  for (int i = 0; i < 100; ++i) multi.records.push_back(multi.records[size_t(i % 4)]);
  WriteParadox(dir / "multi.DB", multi);  // several blocks
  for (const char* name : {"Magic.DB", "Monster.DB", "StdItems.DB", "types.DB", "multi.DB"}) {
    CompareWithPxlib(dir / name);
  }
  PX_shutdown();
}

// Tables our writer made, after edits that change every type and the number of blocks.
TEST_F(TempDirTest, PxlibReadsTheTablesWeWrite) {
  PX_boot();
  WriteParadox(dir / "types.DB", EveryType());
  const gamedb::ParadoxTable types(dir / "types.DB");
  auto records = types.Records();
  std::vector<gamedb::Value>& r = records[2];  // the NULL record
  r[0].text = "\xCD\xC0\xC1\xFA";              // 屠龙
  r[1].integer = 32767;
  r[2].integer = -5;
  r[3].real = 1e-3;
  r[4].real = -19.99;
  r[5].integer = 1;
  r[6].integer = 1;
  r[7].integer = 86399999;
  r[8].real = 1000.0;
  r[9].integer = 3;
  r[10].text = "0.01";
  r[11].text = std::string("\x7F\0\x01", 3);
  for (gamedb::Value& v : r) v.null = false;
  std::rotate(records.begin(), records.begin() + 1, records.begin() + 2);  // a new order
  gamedb::WriteTable(types, records);
  // A record that had no autoincrement number got the next one.
  int64_t last = 0;
  for (const auto& record : records) last = std::max(last, record[9].integer);
  for (auto& record : records) {
    if (record[9].null) record[9] = {.null = false, .integer = ++last};
  }
  EXPECT_EQ(gamedb::ParadoxTable(dir / "types.DB").Records(), records);
  CompareWithPxlib(dir / "types.DB");

  WriteParadox(dir / "items.DB", StdItemsTable());
  const gamedb::ParadoxTable items(dir / "items.DB");
  std::vector<std::vector<gamedb::Value>> many;
  for (int i = 0; i < 200; ++i) {  // 31 records of 66 bytes fill a block of 2 KiB
    many.push_back(items.Records()[size_t(i % 4)]);
    many.back()[0].integer = i;
  }
  gamedb::WriteTable(items, many);
  EXPECT_EQ(gamedb::ParadoxTable(dir / "items.DB").Records(), many);
  CompareWithPxlib(dir / "items.DB");
  PX_shutdown();
}

// The extended item table has a header of our own making: pxlib must find the item table's
// fields with their GBK names and sizes, the added Desc of 80, and our values. The second
// item table's names fill its header, so the new one's header is 4 KiB.
TEST_F(TempDirTest, PxlibReadsTheExtendedItemTable) {
  PX_boot();
  PxTable full = StdItemsTable();
  full.fields.push_back({"\xC3\xFB\xB3\xC6", kPxAlpha, 10});                // 名称
  for (auto& record : full.records) record.push_back(PxAlpha("\xBB\xF0"));  // 火
  // 38 names of 25 bytes and one of 5 leave 10 bytes of the 2 KiB header; Desc needs 13.
  for (int i = 0; i < 39; ++i) {
    full.fields.push_back(
        {i < 38 ? "Field" + std::to_string(100 + i) + std::string(17, 'x') : "Last5", kPxShort, 2});
    for (auto& record : full.records) record.push_back(PxShort(int16_t(i)));
  }
  for (const PxTable& items : {StdItemsTable(), full}) {
    const fs::path db = dir / "db", out = dir / "out";
    fs::create_directories(db);
    fs::create_directories(out);
    WriteParadox(db / "StdItems.DB", items);
    const gamedb::ExtensionResult result = gamedb::ExtendItems(db / "StdItems.DB", db, out, true);
    EXPECT_EQ(gamedb::ParadoxTable(result.path).Header().headerSize,
              items.fields.size() > 30 ? 4096 : 2048);
    CompareWithPxlib(result.path);

    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, result.path.c_str()), 0);
    ASSERT_EQ(PX_get_num_fields(doc), int(items.fields.size()) + 1);
    for (size_t f = 0; f <= items.fields.size(); ++f) {
      const pxfield_t* pf = PX_get_field(doc, int(f));
      const PxField want =
          f < items.fields.size() ? items.fields[f] : PxField{"Desc", kPxAlpha, 80};
      EXPECT_EQ(pf->px_fname, want.name);
      EXPECT_EQ(pf->px_ftype, want.type);
      EXPECT_EQ(pf->px_flen, int(PxFieldWidth(want)));
    }
    // Highest Idx first, numbered down to 0, and the names as the item table stores them.
    const std::vector<std::pair<long, std::string>> expected = {
        {3, "\xBD\xF0\xB4\xB4\xD2\xA9\x28\xD0\xA1\xC1\xBF\x29"},
        {2, "\xB2\xC3\xBE\xF6\xD6\xAE\xD5\xC8\xCD\xC0\xC1\xFA\xB5\xB6"},
        {1, "\xCD\xC0\xC1\xFA\xB5\xB6"},
        {0, "\xC4\xBE\xBD\xA3"}};
    ASSERT_EQ(PX_get_num_records(doc), int(expected.size()));
    for (size_t r = 0; r < expected.size(); ++r) {
      pxval_t** values = PX_retrieve_record(doc, int(r));
      ASSERT_NE(values, nullptr);
      EXPECT_EQ(values[0]->value.lval, expected[r].first);
      EXPECT_EQ(std::string(values[1]->value.str.val,
                            strnlen(values[1]->value.str.val, values[1]->value.str.len)),
                expected[r].second);
      EXPECT_TRUE(values[items.fields.size()]->isnull);  // Desc
      FreePxRecord(doc, values, int(items.fields.size()) + 1);
    }
    PX_close(doc);
    PX_delete(doc);
    fs::remove_all(db);
    fs::remove_all(out);
  }
  PX_shutdown();
}
