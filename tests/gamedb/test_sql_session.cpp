// SQL over a folder of tables: queries, changes written back through the table writer, and
// every refusal leaving all files as they were.
#include <gtest/gtest.h>

#include <map>

#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "SqlSession.h"
#include "TableWriter.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::ParadoxTable;
using gamedb::SqlSession;
using gamedb::Value;
using Records = std::vector<std::vector<Value>>;
using Row = std::vector<std::optional<std::string>>;
namespace fs = std::filesystem;

namespace {

// A server's DB folder with the three tables, one of them named in other letter case.
class SqlSessionTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteParadox(dir / "Magic.DB", MagicTable());
    WriteParadox(dir / "Monster.DB", MonsterTable());
    WriteParadox(dir / "STDITEMS.db", StdItemsTable());
  }

  std::map<std::string, std::vector<uint8_t>> Files() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }

  static Records RecordsOf(const PxTable& t, const fs::path& scratch) {
    WriteParadox(scratch, t);
    return ParadoxTable(scratch).Records();
  }
};

// Header bytes apart from the record count and the words that describe the blocks.
std::vector<uint8_t> HeaderOutsideCounts(const fs::path& file) {
  std::vector<uint8_t> bytes = ReadFile(file);
  bytes.resize(kPxHeaderSize);
  for (size_t at = 0x06; at < 0x12; ++at) bytes[at] = 0;
  bytes[0x3A] = bytes[0x3B] = 0;
  return bytes;
}

std::string ErrorOf(SqlSession& session, const std::string& statement,
                    std::vector<int64_t> parameters = {}) {
  try {
    session.Run(statement, parameters);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

Value Int(int64_t v) {
  Value value;
  value.null = false;
  value.integer = v;
  return value;
}

}  // namespace

TEST_F(SqlSessionTest, QueriesCompareGbkTextAsUtf8) {
  const auto before = Files();
  SqlSession session(dir);
  gamedb::SqlResult r =
      session.Run("SELECT Idx, Name, Reserved FROM StdItems WHERE Name LIKE '%刀%' ORDER BY Idx");
  EXPECT_EQ(r.columns, (std::vector<std::string>{"Idx", "Name", "Reserved"}));
  EXPECT_EQ(r.rows, (std::vector<Row>{{"1", "屠龙刀", std::nullopt},
                                      {"5", "裁决之杖屠龙刀", std::nullopt}}));

  r = session.Run(
      "SELECT m.Name, m.Exp, i.Name FROM Monster m JOIN stditems i ON m.Name LIKE '%' || "
      "substr(i.Name, -1) || '%' WHERE m.Exp < ?1 AND m.Lvl = ?2",
      std::vector<int64_t>{0, 45});
  EXPECT_EQ(r.rows, (std::vector<Row>{{"沃玛教主大刀兵", "-1", "屠龙刀"},
                                      {"沃玛教主大刀兵", "-1", "裁决之杖屠龙刀"}}));
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(Files(), before);
}

TEST_F(SqlSessionTest, UpdateWritesOnlyTheChangedCells) {
  Records expected = ParadoxTable(dir / "Magic.DB").Records();
  const std::vector<uint8_t> header = HeaderOutsideCounts(dir / "Magic.DB");
  const auto before = Files();
  SqlSession session(dir);
  // The experience update as the skills page words it.
  gamedb::SqlResult r = session.Run("Update Magic set  L3Train=0");
  EXPECT_EQ(r.written, std::vector<std::string>{"Magic.DB"});
  for (auto& record : expected) record[16] = Int(0);
  EXPECT_EQ(ParadoxTable(dir / "Magic.DB").Records(), expected);
  EXPECT_EQ(HeaderOutsideCounts(dir / "Magic.DB"), header);

  // The session goes on from what the file now holds; a value enters only as a parameter.
  r = session.Run("UPDATE Magic SET L2Train = ?1 WHERE MagName LIKE ?2 || '%'",
                  std::vector<int64_t>{250, 0});
  EXPECT_TRUE(r.written.empty()) << "no skill name starts with 0";
  r = session.Run("UPDATE Magic SET Job = ?1 WHERE MagID = ?2", std::vector<int64_t>{2, 1});
  expected[1][10] = Int(2);  // 火球术 is the second record
  EXPECT_EQ(ParadoxTable(dir / "Magic.DB").Records(), expected);
  EXPECT_EQ(session.Run("SELECT sum(L3Train), group_concat(Job) FROM Magic").rows,
            (std::vector<Row>{{"0", "0,2,2"}}));

  auto after = Files();
  after.erase("Magic.DB");
  after.erase("Magic.DB.lock");  // the writers' meeting point stays
  auto others = before;
  others.erase("Magic.DB");
  EXPECT_EQ(after, others);
}

TEST_F(SqlSessionTest, AChangeOverAnotherProgramsChangeIsRefusedUntilReadAgain) {
  SqlSession session(dir);
  EXPECT_EQ(session.Run("SELECT count(*) FROM Magic").rows, (std::vector<Row>{{"3"}}));
  // Another program changes the table after the session loaded it.
  const ParadoxTable other(dir / "Magic.DB");
  Records theirs = other.Records();
  theirs[0][10] = Int(1);
  gamedb::WriteTable(other, theirs);
  const auto written = Files();
  EXPECT_EQ(ErrorOf(session, "UPDATE Magic SET Job = 2 WHERE MagID = 1"),
            "Magic.DB: was changed by another program since it was read; nothing was written. "
            "Read the table again and make the change there.");
  EXPECT_EQ(Files(), written);
  // The next statement reads the table again and changes what the file now holds.
  session.Run("UPDATE Magic SET Job = 2 WHERE MagID = 1");
  theirs[1][10] = Int(2);
  EXPECT_EQ(ParadoxTable(dir / "Magic.DB").Records(), theirs);
}

TEST_F(SqlSessionTest, InsertAppendsAndDeleteKeepsTheOrder) {
  Records items = ParadoxTable(dir / "STDITEMS.db").Records();
  const std::vector<uint8_t> header = HeaderOutsideCounts(dir / "STDITEMS.db");
  SqlSession session(dir);
  session.Run("INSERT INTO StdItems (Idx, Name, Stdmode, Price) VALUES (12, '新刀', 5, 3)");
  PxTable added = StdItemsTable();
  added.records = {{PxLong(12), PxAlpha("\xD0\xC2\xB5\xB6"), PxShort(5)}};
  added.records[0].resize(24);
  added.records[0][22] = PxLong(3);
  items.push_back(RecordsOf(added, dir / "scratch.DB")[0]);
  fs::remove(dir / "scratch.DB");
  EXPECT_EQ(ParadoxTable(dir / "STDITEMS.db").Records(), items);

  session.Run("DELETE FROM StdItems WHERE Idx IN (0, 5)");
  items.erase(items.begin() + 2);
  items.erase(items.begin());
  EXPECT_EQ(ParadoxTable(dir / "STDITEMS.db").Records(), items);
  EXPECT_EQ(HeaderOutsideCounts(dir / "STDITEMS.db"), header);

  // Deleting every row takes a path of SQLite's own that reports no single row.
  EXPECT_EQ(session.Run("DELETE FROM StdItems").written, std::vector<std::string>{"STDITEMS.db"});
  EXPECT_TRUE(ParadoxTable(dir / "STDITEMS.db").Records().empty());
}

TEST_F(SqlSessionTest, RefusedChangesWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setup;
    const char* statement;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"keyed table",
       [](const fs::path& d) {
         PxTable t = MagicTable();
         t.fileType = 0;
         WriteParadox(d / "Magic.DB", t);
       },
       "UPDATE Magic SET Job = 0", "Magic.DB: can only be read: the table is keyed"},
      {"secondary index",
       [](const fs::path& d) {
         WriteFile(d / "magic.x02", {1, 2});
       },
       "UPDATE Magic SET Job = 0", "Magic.DB: can only be read: the table has secondary indexes"},
      {"text longer than its field", nullptr,
       "UPDATE StdItems SET Name = Name || '一' WHERE Idx = 5",
       "STDITEMS.db: record 3, field Name: 16 bytes do not fit in a field of 14"},
      {"short out of range", nullptr, "UPDATE StdItems SET Shape = 40000 WHERE Idx = 9",
       "STDITEMS.db: record 4, field Shape: 40000 is outside the short range"},
      {"most negative short reads as NULL", nullptr, "UPDATE Magic SET Job = -32768",
       "Magic.DB: record 1, field Job: -32768 is outside the short range"},
      {"not in the code page", nullptr, "INSERT INTO Monster (Name) VALUES ('鹿😀')",
       "Monster.DB: record 4, field Name: the character \"😀\" cannot be written in code page 936"},
      {"text in a number field", nullptr, "UPDATE Monster SET Exp = 'many' WHERE Lvl = 30",
       "Monster.DB: record 2, field Exp: \"many\" is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh folder per case
    SetUp();
    if (c.setup) c.setup(dir);
    const auto before = Files();
    SqlSession session(dir);
    const std::string query = "SELECT count(*), sum(Job) FROM Magic";
    const auto rows = session.Run(query).rows;
    EXPECT_EQ(ErrorOf(session, c.statement).rfind(c.error, 0), 0u) << ErrorOf(session, c.statement);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(session.Run(query).rows, rows) << "the session keeps the data as loaded";
  }
}

TEST_F(SqlSessionTest, StatementErrors) {
  struct Case {
    const char* statement;
    std::vector<int64_t> parameters;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"SELEC * FROM Magic", {}, "near \"SELEC\": syntax error"},
      {"SELECT * FROM Spells", {}, "no such table: Spells (no Spells.DB in "},
      {"SELECT * FROM main.Spells", {}, "no such table: main.Spells (no Spells.DB in "},
      {"SELECT Missing FROM Magic", {}, "no such column: Missing"},
      {"DROP TABLE Magic", {}, "only queries and changes of rows can be run"},
      {"ATTACH 'other.db' AS other", {}, "only queries and changes of rows can be run"},
      {"CREATE TRIGGER t AFTER UPDATE ON Magic BEGIN DELETE FROM Monster; END",
       {},
       "only queries and changes of rows can be run"},
      {"SELECT 1; DELETE FROM Magic", {}, "only one statement can be run at a time"},
      {"  ", {}, "there is no statement to run"},
      {"SELECT * FROM Magic WHERE MagID = ?1", {}, "the statement takes 1 parameters, not 0"},
      {"SELECT 1", {5}, "the statement takes 0 parameters, not 1"},
  };
  const auto before = Files();
  SqlSession session(dir);
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(session, c.statement, c.parameters).rfind(c.error, 0), 0u)
        << c.statement << ": " << ErrorOf(session, c.statement, c.parameters);
  }
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(session.Run("SELECT count(*) FROM Magic").rows, (std::vector<Row>{{"3"}}));
}

TEST_F(SqlSessionTest, DamagedTableStandsInTheWayOnlyWhenNamed) {
  std::vector<uint8_t> bytes = ParadoxBytes(MonsterTable());
  bytes[PxBlockOffset(MonsterTable(), 1)] = 1;  // block 1 points to itself
  WriteFile(dir / "Monster.DB", bytes);
  SqlSession session(dir);
  EXPECT_EQ(session.Run("SELECT count(*) FROM Magic").rows, (std::vector<Row>{{"3"}}));
  EXPECT_EQ(ErrorOf(session, "SELECT * FROM Monster"), "Monster.DB: block 1 points to itself");
}

TEST_F(SqlSessionTest, TextThatIsNotGbkSurvivesAChangeBesideIt) {
  PxTable t = MonsterTable();
  t.records[0][0] = PxAlpha("\xC2\xB9\xFF");  // 鹿 and a byte that begins nothing
  WriteParadox(dir / "Monster.DB", t);
  Records expected = ParadoxTable(dir / "Monster.DB").Records();
  SqlSession session(dir);
  EXPECT_EQ(session.Run("SELECT Name FROM Monster WHERE Lvl = 1").rows,
            (std::vector<Row>{{"鹿\uFFFD"}}));
  session.Run("UPDATE Monster SET Exp = Exp + 1 WHERE Lvl < 45");
  expected[0][7] = Int(11);
  expected[1][7] = Int(200001);
  EXPECT_EQ(ParadoxTable(dir / "Monster.DB").Records(), expected);
}
