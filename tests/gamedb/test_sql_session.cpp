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

Value Real(double v) {
  Value value;
  value.null = false;
  value.real = v;
  return value;
}

constexpr double kDay = 86400000;
constexpr int32_t kNewYear2018 = 736695;  // 2018-01-01 as days

// A date, a time, a timestamp and a logical: one record of plain values, one the text form
// cannot show exactly (a day before year 1, a time of 25 hours, a fraction of a
// millisecond), and one of NULLs beside a timestamp outside the calendar.
PxTable EventsTable() {
  PxTable t{.tableName = "Events",
            .fields = {{"Day", kPxDate, 4},
                       {"At", kPxTime, 4},
                       {"Stamp", kPxTimestamp, 8},
                       {"Done", kPxLogical, 1},
                       {"N", kPxShort, 2}}};
  t.records = {
      {PxLong(kNewYear2018), PxLong(37800000), PxDouble(kNewYear2018 * kDay + 45005123),
       PxLogical(true), PxShort(1)},
      {PxLong(0), PxLong(90000000), PxDouble(kNewYear2018 * kDay + 0.25), PxLogical(false),
       PxShort(2)},
      {{}, {}, PxDouble(1.5), {}, PxShort(3)},
  };
  return t;
}

void WriteEvents(const fs::path& folder) {
  WriteParadox(folder / "Events.DB", EventsTable());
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
  after.erase(".Magic.DB.lock");  // the writers' meeting point stays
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
  // The skills table keyed on MagID.
  const auto keyedMagic = [](const fs::path& d) {
    PxTable t = MagicTable();
    t.fileType = 0;
    WriteParadox(d / "Magic.DB", t);
  };
  const std::vector<Case> cases = {
      {"two records with one key", keyedMagic, "UPDATE Magic SET MagID = 7",
       "Magic.DB: key violation: records 1 and 2 both have the key (7)"},
      {"an empty key", keyedMagic, "INSERT INTO Magic (MagName) VALUES ('x')",
       "Magic.DB: record 4: the key field MagID is empty"},
      {"secondary index",
       [](const fs::path& d) {
         WriteFile(d / "magic.x02", {1, 2});
       },
       "UPDATE Magic SET Job = 0", "Magic.DB: can only be read: a secondary index cannot be kept"},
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
      {"no such day", WriteEvents, "UPDATE Events SET Day = '2018-02-30' WHERE N = 2",
       "Events.DB: record 2, field Day: \"2018-02-30\" is not a date (YYYY-MM-DD)"},
      {"a day count for a date", WriteEvents, "UPDATE Events SET Day = 736696 WHERE N = 1",
       "Events.DB: record 1, field Day: \"736696\" is not a date (YYYY-MM-DD)"},
      {"no such time", WriteEvents, "UPDATE Events SET At = '24:00:00' WHERE N = 1",
       "Events.DB: record 1, field At: \"24:00:00\" is not a time (HH:MM:SS or HH:MM:SS.mmm)"},
      {"a date for a timestamp", WriteEvents, "UPDATE Events SET Stamp = date(Stamp) WHERE N = 1",
       "Events.DB: record 1, field Stamp: \"2018-01-01\" is not a date and time (YYYY-MM-DD "
       "HH:MM:SS or HH:MM:SS.mmm)"},
      {"a year past any count of milliseconds", WriteEvents,
       "UPDATE Events SET Stamp = '9999999999-01-01 00:00:00' WHERE N = 3",
       "Events.DB: record 3, field Stamp: \"9999999999-01-01 00:00:00\" is not a date and time"},
      {"milliseconds for a timestamp", WriteEvents, "UPDATE Events SET Stamp = 1.5e12",
       "Events.DB: record 1, field Stamp: \"1500000000000.0\" is not a date and time"},
      {"a logical of 2", WriteEvents, "UPDATE Events SET Done = Done + 2 WHERE N = 2",
       "Events.DB: record 2, field Done: \"2\" is not a logical value (true, false, 1 or 0)"},
      {"a logical word it does not know", WriteEvents, "INSERT INTO Events (Done) VALUES ('yes')",
       "Events.DB: record 4, field Done: \"yes\" is not a logical value"},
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

TEST_F(SqlSessionTest, DatesAndTimesAreTheirTextAndLogicalsOneOrZero) {
  WriteEvents(dir);
  SqlSession session(dir);
  // A logical is 1 or 0 to SQL, and shown in the rows as dump shows it.
  EXPECT_EQ(session.Run("SELECT Day, At, Stamp, Done, typeof(Done), Done + 0 FROM Events").rows,
            (std::vector<Row>{
                {"2018-01-01", "10:30:00", "2018-01-01 12:30:05.123", "true", "integer", "1"},
                {"0", "25:00:00", "2018-01-01 00:00:00", "false", "integer", "0"},
                {std::nullopt, std::nullopt, "1.5", std::nullopt, "null", std::nullopt}}));
  // Compared as written in a statement, and taken by SQLite's date and time functions.
  EXPECT_EQ(session
                .Run("SELECT N, date(Day, '+1 month'), datetime(Stamp, '+1 hour'), "
                     "time(At, '+30 minutes') FROM Events WHERE Day = '2018-01-01' AND "
                     "Stamp > '2018-01-01 12:00' AND Done")
                .rows,
            (std::vector<Row>{{"1", "2018-02-01", "2018-01-01 13:30:05", "11:00:00"}}));
  EXPECT_EQ(session.Run("SELECT sql FROM sqlite_schema WHERE name = 'Events'").rows,
            (std::vector<Row>{{"CREATE TABLE \"Events\"(\"Day\" TEXT, \"At\" TEXT, \"Stamp\" "
                               "TEXT, \"Done\" INTEGER, \"N\" INTEGER)"}}));
}

TEST_F(SqlSessionTest, DatesTimesAndLogicalsAreWrittenFromTheirText) {
  WriteEvents(dir);
  Records expected = ParadoxTable(dir / "Events.DB").Records();
  SqlSession session(dir);
  // Values the text cannot show exactly stay as stored when their cells are not changed,
  // even in the records that are.
  session.Run("UPDATE Events SET N = N + 10");
  for (auto& record : expected) record[4] = Int(record[4].integer + 10);
  EXPECT_EQ(ParadoxTable(dir / "Events.DB").Records(), expected);

  session.Run(
      "UPDATE Events SET Day = date(Day, '+1 month'), At = '23:59:59.999', "
      "Stamp = '2020-02-29T08:00:00', Done = 'FALSE' WHERE N = 11");
  session.Run(
      "INSERT INTO Events VALUES ('0001-01-01', '00:00:00', datetime('2018-01-01 10:00', "
      "'+1 day'), 'True', 4)");
  session.Run("UPDATE Events SET Done = NOT Done WHERE N = 12");
  expected[0] = {Int(kNewYear2018 + 31), Int(86399999), Real(737484 * kDay + 28800000), Int(0),
                 Int(11)};
  expected[1][3] = Int(1);
  expected.push_back({Int(1), Int(0), Real((kNewYear2018 + 1) * kDay + 36000000), Int(1), Int(4)});
  EXPECT_EQ(ParadoxTable(dir / "Events.DB").Records(), expected);
}

// Tables the original database engine wrote, changed through SQL in a copy.
TEST_F(SqlSessionTest, SampleDatesTimesAndLogicals) {
  const fs::path samples = fs::path(PARADOX_SAMPLES_DIR) / "fields";
  if (!fs::is_directory(samples)) {
    GTEST_SKIP() << "no sample tables at " << samples << " (the shared paradox-samples folder)";
  }
  for (const char* name : {"date7.db", "timestamp.db", "logical.db"}) {
    fs::copy_file(samples / name, dir / name);
    fs::permissions(dir / name, fs::perms::owner_write, fs::perm_options::add);
  }
  SqlSession session(dir);
  EXPECT_EQ(session.Run("SELECT rowid, TIME FROM date7 WHERE DATE = '2018-01-01'").rows,
            (std::vector<Row>{{"1", "10:00:00"}, {"5", std::nullopt}}));
  EXPECT_EQ(
      session.Run("SELECT Timestamp, date(Timestamp) FROM timestamp").rows,
      (std::vector<Row>{{std::nullopt, std::nullopt}, {"2020-02-01 01:00:01", "2020-02-01"}}));

  Records dates = ParadoxTable(dir / "date7.db").Records();
  Records stamps = ParadoxTable(dir / "timestamp.db").Records();
  Records logicals = ParadoxTable(dir / "logical.db").Records();
  session.Run("UPDATE date7 SET DATE = date(DATE, '-1 day') WHERE TIME > '10:00:00'");
  session.Run("UPDATE timestamp SET Timestamp = datetime(Timestamp, '+1 minute')");
  session.Run("UPDATE logical SET BOOL = 'false' WHERE rowid = 1");
  dates[1][0] = Int(dates[1][0].integer - 1);
  stamps[1][0] = Real(stamps[1][0].real + 60000);
  logicals[0][0] = Int(0);
  EXPECT_EQ(ParadoxTable(dir / "date7.db").Records(), dates);
  EXPECT_EQ(ParadoxTable(dir / "timestamp.db").Records(), stamps);
  EXPECT_EQ(ParadoxTable(dir / "logical.db").Records(), logicals);
}
