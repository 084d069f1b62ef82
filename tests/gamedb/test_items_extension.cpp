// The extended item table: a new table's header made from the item table's, and NewStdItems
// filled from the server's items, replacing an earlier one only when the whole of it is made.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ErrorText.h"
#include "ItemsExtension.h"
#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "ParadoxWrite.h"
#include "ScratchMount.h"
#include "SqlSession.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::ParadoxTable;
using gamedb::Value;
namespace fs = std::filesystem;

namespace {

Value Int(int64_t v) {
  return {.null = false, .integer = v};
}
Value Text(const std::string& bytes) {
  return {.null = false, .text = bytes};
}

std::set<std::string> FolderNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The fields of the server's item table in StdItemsTable(), by position.
enum ItemField { kIdx = 0, kName = 1, kReserved = 7, kAc2 = 11, kPrice = 22, kStock = 23 };

// StdItems with these numbers in this order, the fixture's items reused for their names.
PxTable ItemsNumbered(const std::vector<int32_t>& numbers) {
  const PxTable items = StdItemsTable();
  PxTable t = items;
  t.records.clear();
  for (size_t i = 0; i < numbers.size(); ++i) {
    t.records.push_back(items.records[i % items.records.size()]);
    t.records.back()[kIdx] = PxLong(numbers[i]);
  }
  return t;
}

std::vector<int64_t> Column(const ParadoxTable& table, size_t field) {
  std::vector<int64_t> values;
  for (const auto& record : table.Records()) values.push_back(record.at(field).integer);
  return values;
}

std::vector<std::string> Names(const ParadoxTable& table) {
  std::vector<std::string> names;
  for (const auto& record : table.Records()) names.push_back(record.at(kName).text);
  return names;
}

const std::string kWoodenSword = "\xC4\xBE\xBD\xA3";          // 木剑
const std::string kDragonSaber = "\xCD\xC0\xC1\xFA\xB5\xB6";  // 屠龙刀
const std::string kJudgement =                                // 裁决之杖屠龙刀
    "\xB2\xC3\xBE\xF6\xD6\xAE\xD5\xC8\xCD\xC0\xC1\xFA\xB5\xB6";
const std::string kPotion = "\xBD\xF0\xB4\xB4\xD2\xA9\x28\xD0\xA1\xC1\xBF\x29";  // 金创药(小量)

// The server's folder (db/StdItems.DB) and a folder for the new table.
class ItemsExtensionTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    db = dir / "db";
    out = dir / "out";
    fs::create_directories(db);
    fs::create_directories(out);
  }
  gamedb::ExtensionResult Extend(bool renumber = true) {
    return gamedb::ExtendItems(db / "StdItems.DB", db, out, renumber);
  }
  fs::path db, out;
};

}  // namespace

// Headers made for other tables' fields are the headers those tables have when a Paradox
// engine writes them empty, byte for byte, in every version's layout.
TEST(NewTableHeader, IsTheHeaderOfAnEmptyTableWithTheNewFields) {
  for (const uint8_t version : {uint8_t(3), uint8_t(9), uint8_t(12)}) {
    PxTable like = StdItemsTable();
    like.versionId = version;
    like.blockKiB = 4;
    like.codePage = 950;
    const std::vector<uint8_t> likeFile = ParadoxBytes(like);
    const gamedb::TableHeader likeHeader = gamedb::ParseHeader(likeFile, "like.DB");
    for (PxTable want : {MagicTable(), MonsterTable()}) {
      SCOPED_TRACE(want.tableName + " in version " + std::to_string(version));
      want.versionId = version;
      want.blockKiB = 4;
      want.codePage = 950;
      want.records.clear();
      const std::vector<uint8_t> wantFile = ParadoxBytes(want);
      const auto fields = gamedb::ParseHeader(wantFile, "want.DB").fields;
      EXPECT_EQ(gamedb::NewTableHeader(likeHeader, std::span(likeFile).first(kPxHeaderSize), fields,
                                       want.tableName),
                wantFile);
    }
  }
}

TEST(NewTableHeader, TablesThatCannotExistAreRefused) {
  PxTable like = StdItemsTable();
  like.blockKiB = 1;
  const std::vector<uint8_t> file = ParadoxBytes(like);
  const gamedb::TableHeader header = gamedb::ParseHeader(file, "like.DB");
  const auto region = std::span(file).first(kPxHeaderSize);
  using gamedb::Field;
  using gamedb::FieldType;
  struct Case {
    std::vector<Field> fields;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "T: a table needs at least one field"},
      {{{"A", FieldType::Alpha, 255, 255},
        {"B", FieldType::Alpha, 255, 255},
        {"C", FieldType::Alpha, 255, 255},
        {"D", FieldType::Alpha, 255, 255}},
       "T: records of 1020 bytes do not fit in blocks of 1024"},
      {{{std::string("A\0B", 3), FieldType::Short, 2, 2}}, "T: a field name holds a NUL byte"},
      {{{"S", FieldType::Short, 4, 4}}, "T: field 1 (S) of type short has the invalid size 4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText([&] { gamedb::NewTableHeader(header, region, c.fields, "T"); }), c.message);
    // The fault after the table's name is a template the windows translate, not English text.
    try {
      gamedb::NewTableHeader(header, region, c.fields, "T");
    } catch (const gamedb::TableError& e) {
      const filesafe::Message message = filesafe::MessageOf(e);
      EXPECT_EQ(message.Arguments().at(1).Context(), "gamedb") << c.message;
    }
  }
}

TEST_F(ItemsExtensionTest, NumbersCountDownFromTheHighestItem) {
  struct Case {
    std::vector<int32_t> numbers;  // in the item table's order
    bool renumber;
    std::vector<int64_t> written;  // in the new table's order
  };
  for (const Case& c : {
           Case{{5, 0, 7}, true, {2, 1, 0}},
           Case{{5, 0, 7}, false, {7, 5, 0}},
           Case{{0, 1, 5, 9}, true, {3, 2, 1, 0}},
           Case{{-3, 40000, 2}, false, {40000, 2, -3}},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers) + (c.renumber ? " renumbered" : ""));
    WriteParadox(db / "StdItems.DB", ItemsNumbered(c.numbers));
    const gamedb::ExtensionResult result = Extend(c.renumber);
    EXPECT_EQ(result.path, out / "NewStdItems.DB");
    EXPECT_EQ(result.records, c.numbers.size());
    EXPECT_EQ(Column(ParadoxTable(result.path), kIdx), c.written);
  }
  // The items keep their places in the order of their old numbers: 5 was the wooden sword,
  // 0 the saber, 7 the staff.
  WriteParadox(db / "StdItems.DB", ItemsNumbered({5, 0, 7}));
  EXPECT_EQ(Names(ParadoxTable(Extend().path)),
            (std::vector<std::string>{kJudgement, kWoodenSword, kDragonSaber}));
}

// Items with one number get numbers next to each other, in the order the query gives them.
TEST_F(ItemsExtensionTest, EqualNumbersGetConsecutiveNumbers) {
  WriteParadox(db / "StdItems.DB", ItemsNumbered({4, 8, 4, 4, 1}));
  const ParadoxTable made(Extend().path);
  EXPECT_EQ(Column(made, kIdx), (std::vector<int64_t>{4, 3, 2, 1, 0}));
  gamedb::SqlSession session(db);
  const auto rows = session.Run("select Name from StdItems order by idx  DESC").rows;
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(made.Text(kName, made.Records()[i][kName]), rows[i].at(0));
  }
}

TEST_F(ItemsExtensionTest, CopiesTheItemsFieldsAndLeavesTheRestEmpty) {
  PxTable items = StdItemsTable();
  items.blockKiB = 3;
  items.codePage = 936;
  items.fields.push_back({"Extra", kPxShort, 2});  // none of the copied fields
  for (auto& record : items.records) record.push_back(PxShort(42));
  items.records[2][kAc2] = {};  // Idx 5
  WriteParadox(db / "StdItems.DB", items);
  Extend();

  const ParadoxTable made(out / "NewStdItems.DB");
  const gamedb::TableHeader& h = made.Header();
  EXPECT_EQ(h.versionId, 12);
  EXPECT_EQ(h.fileType, 2);
  EXPECT_EQ(h.blockKiB, 3);
  EXPECT_EQ(h.codePage, 936);
  EXPECT_EQ(h.sortOrder, 0x62);
  EXPECT_EQ(h.tableName, "NewStdItems");
  EXPECT_FALSE(made.ReadOnly());
  ASSERT_EQ(h.fields.size(), items.fields.size() + 1);
  for (size_t f = 0; f < items.fields.size(); ++f) {
    EXPECT_EQ(h.fields[f].name, items.fields[f].name);
    EXPECT_EQ(uint8_t(h.fields[f].type), items.fields[f].type);
    EXPECT_EQ(h.fields[f].size, items.fields[f].size);
  }
  EXPECT_EQ(h.fields.back().name, "Desc");
  EXPECT_EQ(h.fields.back().type, gamedb::FieldType::Alpha);
  EXPECT_EQ(h.fields.back().size, 80);
  EXPECT_EQ(FolderNames(out), (std::set<std::string>{"NewStdItems.DB", ".NewStdItems.DB.lock"}));

  // The potion, Idx 9, comes first: its NULL Reserved and Stock become 0, its Ac2 stays 9,
  // and neither Extra nor Desc is filled.
  std::vector<Value> potion{Int(3), Text(kPotion), Int(0)};
  for (int v = 1; v < 20; ++v) potion.push_back(Int(v == 5 ? 0 : v));
  potion.insert(potion.end(), {Int(0), Int(0), Value{}, Value{}});
  ASSERT_EQ(made.Records().size(), 4u);
  EXPECT_EQ(made.Records()[0], potion);
  EXPECT_EQ(Names(made),
            (std::vector<std::string>{kPotion, kJudgement, kDragonSaber, kWoodenSword}));
  // An empty Ac2 stays empty, where an empty Stock is 0.
  const std::vector<Value>& judgement = made.Records()[1];
  EXPECT_EQ(judgement[kAc2], Value{});
  EXPECT_EQ(judgement[kStock], Int(0));
  EXPECT_EQ(judgement[kReserved], Int(0));
  EXPECT_EQ(made.Records()[2][kPrice], Int(5000000));
}

TEST_F(ItemsExtensionTest, AnItemTableWithDescGetsNoSecondOne) {
  PxTable items = StdItemsTable();
  items.fields.insert(items.fields.begin() + 2, {"dESC", kPxAlpha, 20});
  for (auto& record : items.records) record.insert(record.begin() + 2, PxAlpha("old text"));
  WriteParadox(db / "StdItems.DB", items);
  Extend();
  const ParadoxTable made(out / "NewStdItems.DB");
  ASSERT_EQ(made.Header().fields.size(), items.fields.size());
  EXPECT_EQ(made.Header().fields[2].name, "dESC");
  EXPECT_EQ(made.Header().fields[2].size, 20);
  for (const auto& record : made.Records()) EXPECT_TRUE(record[2].null);
  EXPECT_EQ(made.Records()[0][3], Int(0));  // Stdmode, after it
}

// Names that fill the item table's header make the new table's header grow by a step.
TEST_F(ItemsExtensionTest, TheHeaderGrowsWhenTheNamesNeedIt) {
  PxTable items = StdItemsTable();
  auto used = [&] {
    size_t n = 0x78 + 4 + 261 + 9;  // fixed part, name pointer, table name, "ANSIINTL"
    for (const PxField& f : items.fields) n += 2 + 4 + f.name.size() + 1 + 2;
    return n;
  };
  for (int i = 0; kPxHeaderSize - used() >= 13; ++i) {  // Desc takes 13 bytes
    const size_t room = kPxHeaderSize - used() - 9;     // at least 4
    const std::string name{char('A' + i / 26), char('A' + i % 26)};
    items.fields.push_back({name + std::string(std::min<size_t>(25, room) - 2, 'x'), kPxShort, 2});
    for (auto& record : items.records) record.push_back(PxShort(int16_t(i)));
  }
  WriteParadox(db / "StdItems.DB", items);
  Extend();
  const ParadoxTable made(out / "NewStdItems.DB");
  EXPECT_EQ(made.Header().headerSize, 2 * kPxHeaderSize);
  EXPECT_EQ(made.Header().fields.back().name, "Desc");
  EXPECT_EQ(Names(made),
            (std::vector<std::string>{kPotion, kJudgement, kDragonSaber, kWoodenSword}));
  EXPECT_EQ(fs::file_size(out / "NewStdItems.DB"), 2 * kPxHeaderSize + 2048u);
}

TEST_F(ItemsExtensionTest, AnEmptyItemTableGivesAnEmptyTable) {
  WriteParadox(db / "StdItems.DB", ItemsNumbered({}));
  const gamedb::ExtensionResult result = Extend();
  EXPECT_EQ(result.records, 0u);
  const ParadoxTable made(result.path);
  EXPECT_TRUE(made.Records().empty());
  EXPECT_EQ(made.Header().fileBlocks, 0);
  EXPECT_EQ(made.Header().fields.back().name, "Desc");
  EXPECT_EQ(fs::file_size(result.path), kPxHeaderSize);
}

// A second run replaces the table whatever its letter case, and the files of the table it
// replaced with it; other tables stay.
TEST_F(ItemsExtensionTest, ASecondRunReplacesTheTableAndItsIndexes) {
  WriteParadox(db / "StdItems.DB", ItemsNumbered({5, 0, 7}));
  Extend();
  fs::rename(out / "NewStdItems.DB", out / "NEWSTDITEMS.db");
  fs::rename(out / ".NewStdItems.DB.lock", out / ".NEWSTDITEMS.db.lock");
  for (const char* other : {"NewStdItems.PX", "newstditems.X02", "NEWSTDITEMS.y02",
                            "NewStdItems.MB", "Other.DB", "NewStdItemsOld.PX"}) {
    WriteFile(out / other, {1, 2, 3});
  }
  WriteParadox(db / "StdItems.DB", ItemsNumbered({3, 1}));
  const gamedb::ExtensionResult result = Extend(false);
  EXPECT_EQ(result.path, out / "NEWSTDITEMS.db");
  EXPECT_EQ(Column(ParadoxTable(result.path), kIdx), (std::vector<int64_t>{3, 1}));
  EXPECT_EQ(FolderNames(out), (std::set<std::string>{"NEWSTDITEMS.db", ".NEWSTDITEMS.db.lock",
                                                     "Other.DB", "NewStdItemsOld.PX"}));
}

TEST_F(ItemsExtensionTest, AFailedRunLeavesTheOldTable) {
  WriteParadox(db / "StdItems.DB", StdItemsTable());
  Extend();
  WriteFile(out / "NewStdItems.PX", {1, 2, 3});
  const std::vector<uint8_t> before = ReadFile(out / "NewStdItems.DB");
  const std::set<std::string> names = FolderNames(out);

  struct Case {
    const char* name;
    std::function<void(PxTable& items, PxTable& rows)> change;  // StdItems in items/, rows/
    std::string message;
  };
  const std::vector<Case> cases = {
      {"price too large",
       [](PxTable& items, PxTable&) {
         items.fields[kPrice] = {"Price", kPxShort, 2};
       },
       "NewStdItems.DB: record 3, field Price: 5000000 is outside the short range -32767 to "
       "32767"},
      {"name too long", [](PxTable& items, PxTable&) { items.fields[kName].size = 6; },
       "NewStdItems.DB: record 1, field Name: 12 bytes do not fit in a field of 6"},
      {"text is no number",
       [](PxTable&, PxTable& rows) {
         rows.fields[kAc2] = {"Ac2", kPxAlpha, 4};
         for (auto& record : rows.records) record[kAc2] = PxAlpha("9");
         rows.records[1][kAc2] = PxAlpha("9a");
       },
       "NewStdItems.DB: record 3, field Ac2: \"9a\" is not a whole number"},
      {"rows lack a field", [](PxTable&, PxTable& rows) { rows.fields[kStock].name = "Stok"; },
       "StdItems.DB: has no field Stock"},
      {"items lack a field", [](PxTable& items, PxTable&) { items.fields[kAc2].name = "Ac3"; },
       "Items.DB: has no field Ac2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PxTable items = StdItemsTable(), rows = StdItemsTable();
    c.change(items, rows);
    fs::create_directories(dir / "items");
    fs::create_directories(dir / "rows");
    WriteParadox(dir / "items" / "Items.DB", items);
    WriteParadox(dir / "rows" / "StdItems.DB", rows);
    EXPECT_EQ(ErrorText([&] {
                gamedb::ExtendItems(dir / "items" / "Items.DB", dir / "rows", out, true);
              }),
              c.message);
    EXPECT_EQ(ReadFile(out / "NewStdItems.DB"), before);
    EXPECT_EQ(FolderNames(out), names);
  }
  // No items to read: the query fails.
  fs::create_directories(dir / "none");
  EXPECT_NE(ErrorText([&] {
              gamedb::ExtendItems(db / "StdItems.DB", dir / "none", out, true);
            }).find("no such table: StdItems"),
            std::string::npos);
  EXPECT_EQ(ReadFile(out / "NewStdItems.DB"), before);
  EXPECT_EQ(FolderNames(out), names);
}

TEST_F(ItemsExtensionTest, AReadOnlyTargetKeepsTheOldTable) {
  const fs::path medium = dir / "medium";
  ScratchMount disk(medium, "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
  WriteParadox(medium / "NewStdItems.DB", MagicTable());
  const std::vector<uint8_t> before = ReadFile(medium / "NewStdItems.DB");
  ASSERT_TRUE(disk.MakeReadOnly());
  WriteParadox(db / "StdItems.DB", StdItemsTable());
  EXPECT_EQ(ErrorText([&] { gamedb::ExtendItems(db / "StdItems.DB", db, medium, true); }),
            "NewStdItems.DB: cannot be locked: no lock file can be made beside it (Read-only file "
            "system), so it cannot be changed there; nothing was written");
  EXPECT_EQ(ReadFile(medium / "NewStdItems.DB"), before);
  EXPECT_EQ(FolderNames(medium), std::set<std::string>{"NewStdItems.DB"});
}

// A stop asked for between records (Ctrl+C in dbtool) ends the run before anything is
// written; the progress counts the records made.
TEST_F(ItemsExtensionTest, AStopBetweenRecordsWritesNothing) {
  WriteParadox(db / "StdItems.DB", StdItemsTable());
  Extend();
  const std::vector<uint8_t> before = ReadFile(out / "NewStdItems.DB");
  std::atomic<bool> stop = false;
  std::vector<std::pair<int, int>> seen;
  const auto progress = [&](int done, int total) {
    seen.emplace_back(done, total);
    if (done == 2) stop = true;
  };
  EXPECT_EQ(
      ErrorText([&] { gamedb::ExtendItems(db / "StdItems.DB", db, out, true, progress, &stop); }),
      "NewStdItems.DB: stopped before it was written");
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));
  EXPECT_EQ(ReadFile(out / "NewStdItems.DB"), before);

  seen.clear();
  stop = false;
  gamedb::ExtendItems(db / "StdItems.DB", db, out, false, progress, nullptr);
  EXPECT_EQ(seen.back(), std::make_pair(4, 4));
}
