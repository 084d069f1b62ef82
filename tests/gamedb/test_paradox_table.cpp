// Table files: reading through the file API, and what makes a table read-only.
#include <gtest/gtest.h>

#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::ParadoxTable;

TEST_F(TempDirTest, ServerTablesReadAsText) {
  WriteParadox(dir / "Magic.DB", MagicTable());
  const ParadoxTable magic(dir / "Magic.DB");
  EXPECT_EQ(magic.Name(), "Magic.DB");
  EXPECT_FALSE(magic.ReadOnly());
  ASSERT_EQ(magic.Records().size(), 3u);
  std::vector<std::string> row;
  for (size_t f = 0; f < 19; ++f) row.push_back(magic.Text(f, magic.Records()[2][f]));
  EXPECT_EQ(row,
            (std::vector<std::string>{"13", "灵魂火符剑法", "0", "13", "5", "-3", "32767", "0", "",
                                      "", "2", "7", "0", "11", "0", "15", "", "", "Fire"}));
  EXPECT_EQ(magic.FieldName(18), "Descr");
}

TEST_F(TempDirTest, ReadOnlyReasons) {
  PxTable memo = MagicTable();
  memo.fields.push_back({"Notes", kPxMemo, 20});
  WriteParadox(dir / "memo.DB", memo);
  PxTable encrypted = MagicTable();
  encrypted.encryption = 0xCAFE;
  WriteParadox(dir / "locked.DB", encrypted);
  for (const char* name : {"indexed.DB", "grouped.DB", "unkeyed.DB"}) {
    WriteParadox(dir / name, MonsterTable());
  }
  PxTable keyed = MonsterTable();
  keyed.fileType = 0;
  WriteParadox(dir / "keyed.DB", keyed);
  WriteFile(dir / "INDEXED.X02", {1});
  WriteFile(dir / "grouped.yg0", {1});
  WriteFile(dir / "unkeyed.PX", {1});  // a primary index alone does not stop writing
  WriteFile(dir / "unkeyed.XLS", {1});

  struct Case {
    const char* table;
    std::string reason;
  };
  for (const Case& c :
       {Case{"memo.DB", ""},  // its memos cannot be changed, its other fields can
        Case{"locked.DB", "the table is encrypted; its records cannot be read"},
        Case{"indexed.DB",
             "a secondary index cannot be kept with it: INDEXED.X02: truncated header: the file "
             "has 1 bytes"},
        Case{"grouped.DB",
             "a secondary index cannot be kept with it: grouped.yg0: the records of this secondary "
             "index are missing"},
        Case{"keyed.DB", ""}, Case{"unkeyed.DB", ""}}) {
    const ParadoxTable t(dir / c.table);
    EXPECT_EQ(t.ReadOnly(), !c.reason.empty()) << c.table;
    if (!c.reason.empty()) {
      ASSERT_EQ(t.ReadOnlyReasons().size(), 1u) << c.table;
      EXPECT_EQ(t.ReadOnlyReasons()[0].Text(), c.reason) << c.table;
    }
  }
  // The memo table's other fields are still read.
  const ParadoxTable t(dir / "memo.DB");
  EXPECT_EQ(t.Text(1, t.Records()[0][1]), "基本剑术");
}

TEST_F(TempDirTest, FilesThatAreNoTableNameThemselves) {
  auto message = [&](const fs::path& p) {
    try {
      ParadoxTable t(p);
    } catch (const gamedb::TableError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Followed by the system's own words.
  EXPECT_TRUE(message(dir / "none.DB").starts_with("none.DB: cannot open: "))
      << message(dir / "none.DB");
  EXPECT_EQ(message(dir), dir.filename().string() + ": is a folder, not a table");
  WriteFile(dir / "short.DB", {1, 2, 3});
  EXPECT_EQ(message(dir / "short.DB"), "short.DB: truncated header: the file has 3 bytes");
}
