#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <set>

#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ToolRun.h"

using namespace fixtures;

namespace {

class DbtoolTest : public ToolTest {
 protected:
  ToolRun Dbtool(const std::string& args) { return Run(DBTOOL_PATH, args); }
  // A statement as one argument of the shell, its own single quotes kept.
  static std::string Statement(const std::string& sql) {
    std::string quoted = "'";
    for (const char c : sql) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
};

}  // namespace

TEST_F(DbtoolTest, InfoNamesVersionTypeAndFields) {
  PxTable t{.tableName = "t",
            .fields = {{"Idx", kPxLong, 4}, {"名称", kPxAlpha, 14}, {"Price", kPxBcd, 2}},
            .blockKiB = 4};
  t.fields[1].name = "\xC3\xFB\xB3\xC6";  // 名称 in GBK
  t.records = {{PxLong(1)}};
  WriteParadox(dir / "t.DB", t);
  ToolRun r = Dbtool("info " + Q(dir / "t.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "Table: t.DB\nVersion: 7 (id 12)\nType: 2 (unkeyed)\nCodePage: 936\nBlockSize: 4096\n"
      "RecordSize: 35\nRecords: 1\nFields: 3\n  Idx long 4\n  名称 alpha 14\n  Price bcd 2\n");

  t.encryption = 1;
  WriteParadox(dir / "t.DB", t);
  r = Dbtool("info " + Q(dir / "t.DB"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("read-only: the table is encrypted"), std::string::npos) << r.out;
  r = Dbtool("dump " + Q(dir / "t.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "t.DB: the table is encrypted; its records cannot be read\n");
}

TEST_F(DbtoolTest, DumpPrintsRecordsInTableOrder) {
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  ToolRun r = Dbtool("dump " + Q(dir / "StdItems.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "0;木剑;5;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;100;\n"
            "1;屠龙刀;5;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;5000000;\n"
            "5;裁决之杖屠龙刀;6;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;1;\n"
            "9;金创药(小量);0;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;0;\n");

  PxTable empty = StdItemsTable();
  empty.records.clear();
  WriteParadox(dir / "empty.DB", empty);
  r = Dbtool("dump " + Q(dir / "empty.DB"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
}

// Values that hold the separator, a backslash or line breaks keep every line one record.
TEST_F(DbtoolTest, DumpAndSqlEscapeWhatWouldBreakALine) {
  PxTable t{.tableName = "Notes", .fields = {{"Id", kPxLong, 4}, {"Text", kPxAlpha, 20}}};
  t.records = {{PxLong(1), PxAlpha("a;b\\c")}, {PxLong(2), PxAlpha("line\r\nnext\n")}};
  WriteParadox(dir / "Notes.DB", t);
  const std::string escaped = "1;a\\;b\\\\c\n2;line\\r\\nnext\\n\n";
  ToolRun r = Dbtool("dump " + Q(dir / "Notes.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, escaped);
  r = Dbtool("sql " + Q(dir) + " \"SELECT Id, Text FROM Notes\"");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, escaped);
}

TEST_F(DbtoolTest, CheckFailsOnDamage) {
  WriteParadox(dir / "Magic.DB", MagicTable());
  ToolRun r = Dbtool("check " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Magic.DB: ok, 3 records in 1 blocks\n");

  std::vector<uint8_t> bytes = ParadoxBytes(MagicTable());
  bytes[PxBlockOffset(MagicTable(), 1)] = 1;  // block 1 points to itself
  WriteFile(dir / "Magic.DB", bytes);
  for (const char* command : {"check", "dump", "info"}) {
    r = Dbtool(std::string(command) + " " + Q(dir / "Magic.DB"));
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_EQ(r.err, "Magic.DB: block 1 points to itself\n") << command;
  }
  // A version byte that puts the names elsewhere: they read empty.
  bytes = ParadoxBytes(MagicTable());
  bytes[0x39] = 11;
  WriteFile(dir / "Magic.DB", bytes);
  r = Dbtool("check " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Magic.DB: field 1 has no name\n");

  r = Dbtool("check " + Q(dir / "none.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "none.DB: cannot open: No such file or directory\n");

  // What is no regular file is never read: a pipe would wait for ever, a device never ends.
  ASSERT_EQ(::mkfifo((dir / "X.DB").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "Zero.DB");
  for (const char* table : {"X.DB", "Zero.DB"}) {
    for (const char* command : {"check", "dump", "info"}) {
      r = Run("timeout", "20 " DBTOOL_PATH " " + std::string(command) + " " + Q(dir / table));
      EXPECT_EQ(r.exitCode, 1) << command << " " << table;
      EXPECT_EQ(r.err, (dir / table).string() + ": is not a regular file\n") << command;
    }
  }
  r = Run("timeout", "20 " DBTOOL_PATH " sql " + Q(dir) + " \"SELECT * FROM X\"");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
}

// Files other writers leave: a last block cut after its last record is read (and said), one
// cut inside a record is damage; an encrypted table's records are not claimed checked.
TEST_F(DbtoolTest, CheckSaysWhatItAcceptedAndWhatItCouldNotRead) {
  const PxTable magic = MagicTable();
  std::vector<uint8_t> bytes = ParadoxBytes(magic);
  size_t recordSize = 0;
  for (const PxField& f : magic.fields) recordSize += PxFieldWidth(f);
  const size_t recordsEnd = PxBlockOffset(magic, 1) + 6 + magic.records.size() * recordSize;
  ASSERT_LT(recordsEnd, bytes.size());
  const size_t shortBy = bytes.size() - recordsEnd;
  bytes.resize(recordsEnd);
  WriteFile(dir / "Magic.DB", bytes);
  ToolRun r = Dbtool("check " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Magic.DB: ok, 3 records in 1 blocks\nnote: the file's last block ends " +
                       std::to_string(shortBy) +
                       " bytes early, after its last record; the next write gives it its full "
                       "size\n");
  bytes.pop_back();
  WriteFile(dir / "Magic.DB", bytes);
  r = Dbtool("check " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Magic.DB: block 1 is cut off inside its records\n");

  PxTable secret = MagicTable();
  secret.encryption = 1;
  WriteParadox(dir / "Secret.DB", secret);
  r = Dbtool("check " + Q(dir / "Secret.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Secret.DB: the header is sound, but the table is encrypted: its 3 records in 1 "
            "blocks cannot be checked");
}

TEST_F(DbtoolTest, SqlPrintsRowsAndWritesChangesBack) {
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  WriteParadox(dir / "Magic.DB", MagicTable());
  ToolRun r = Dbtool("sql " + Q(dir) +
                     " \"SELECT Idx, Name, Reserved FROM stditems WHERE Name LIKE '%刀%'\"");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1;屠龙刀;\n5;裁决之杖屠龙刀;\n");

  r = Dbtool("sql " + Q(dir) + " \"UPDATE StdItems SET Price = Price * 2 WHERE Idx = 0\"");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  r = Dbtool("dump " + Q(dir / "StdItems.DB"));
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "0;木剑;5;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;200;");

  const std::vector<uint8_t> magic = ReadFile(dir / "Magic.DB");
  for (const char* statement : {"SELEC 1", "UPDATE Magic SET MagName = '很长很长很长的技能名'"}) {
    r = Dbtool("sql " + Q(dir) + " \"" + statement + "\"");
    EXPECT_EQ(r.exitCode, 1) << statement;
    EXPECT_EQ(r.out, "") << statement;
    EXPECT_FALSE(r.err.empty()) << statement;
  }
  EXPECT_EQ(r.err, "Magic.DB: record 1, field MagName: 20 bytes do not fit in a field of 12\n");
  EXPECT_EQ(ReadFile(dir / "Magic.DB"), magic);
  // A refused value is shown whole, a NUL byte and all.
  r = Dbtool("sql " + Q(dir) + " \"UPDATE Magic SET Power = x'00410a'\"");
  EXPECT_EQ(r.err, "Magic.DB: record 1, field Power: \"\\x00A\\x0A\" is not a whole number\n");

  // A table marked read-only is not replaced, though its folder would allow the rename.
  std::filesystem::permissions(dir / "Magic.DB", std::filesystem::perms(0444));
  r = Dbtool("sql " + Q(dir) + " \"UPDATE Magic SET MagName = 'x'\"");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir / "Magic.DB"), magic);
  EXPECT_EQ(std::filesystem::status(dir / "Magic.DB").permissions(), std::filesystem::perms(0444));
}

// A query's rows read like dump, field type by field type, on the engine's own tables.
TEST_F(DbtoolTest, SqlRowsReadLikeDump) {
  const std::filesystem::path samples = std::filesystem::path(PARADOX_SAMPLES_DIR);
  if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "no sample tables at " << samples;
  for (const char* table :
       {"fields/bcd.db", "fields/bytes.db", "fields/date7.db", "fields/logical.db",
        "fields/long.db", "fields/memo.db", "fields/graphic.db", "fields/time.db",
        "fields/timestamp.db", "db/ORDERS.DB", "db/CUSTOMER.DB"}) {
    SCOPED_TRACE(table);
    const std::filesystem::path from = samples / table;
    for (const auto& entry : std::filesystem::directory_iterator(from.parent_path())) {
      if (entry.path().stem() == from.stem()) {
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    const ToolRun dump = Dbtool("dump " + Q(dir / from.filename()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const ToolRun sql = Dbtool("sql " + Q(dir) + " \"SELECT * FROM " + from.stem().string() + "\"");
    ASSERT_EQ(sql.exitCode, 0) << sql.err;
    EXPECT_EQ(sql.out, dump.out);
  }
  // Numbers a statement makes are shown as short as they read back.
  const ToolRun r = Dbtool("sql " + Q(dir) + " \"SELECT 1051.0, 0.1 + 0.2, 2.5, 7\"");
  EXPECT_EQ(r.out, "1051;0.30000000000000004;2.5;7\n");
}

// Rows are printed as they come: an endless query runs in the memory of one row, and Ctrl+C
// stops it with nothing written.
TEST_F(DbtoolTest, SqlStreamsRowsAndStopsOnCtrlC) {
  WriteParadox(dir / "Magic.DB", MagicTable());
  const std::vector<uint8_t> magic = ReadFile(dir / "Magic.DB");
  const std::string statement =
      "UPDATE Magic SET MagName = 'x' WHERE (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT "
      "n + 1 FROM c) SELECT count(*) FROM c) > 0";
  for (const std::string& sql :
       {std::string("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + "
                    "1 FROM c) SELECT n, n * 2 FROM c"),
        statement}) {
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen((dir / "err.txt").c_str(), "w", stderr);
      execl(DBTOOL_PATH, DBTOOL_PATH, "sql", dir.c_str(), sql.c_str(), nullptr);
      _exit(127);
    }
    ::usleep(1500 * 1000);
    long rssKiB = 0;
    {
      std::ifstream status("/proc/" + std::to_string(child) + "/status");
      for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rssKiB = std::stol(line.substr(6));
      }
    }
    EXPECT_GT(rssKiB, 0) << sql;
#ifndef __SANITIZE_ADDRESS__              // the sanitizer keeps freed memory for a while, by design
    EXPECT_LT(rssKiB, 64 * 1024) << sql;  // a result kept whole grows by many MB a second
#endif
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << sql;
    EXPECT_EQ(WEXITSTATUS(status), 1) << sql;
    const auto err = ReadFile(dir / "err.txt");
    const std::string text(err.begin(), err.end());
    EXPECT_NE(text.find("interrupted"), std::string::npos) << sql << ": " << text;
  }
  EXPECT_EQ(ReadFile(dir / "Magic.DB"), magic);

  // A function that shows addresses inside the process is not there.
  const ToolRun r = Dbtool("sql " + Q(dir) + " \"SELECT hex(fts3_tokenizer('simple'))\"");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
}

TEST_F(DbtoolTest, UsageErrors) {
  for (const char* args : {"", "info", "dump a b", "list x.DB", "sql folder"}) {
    ToolRun r = Dbtool(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("usage: dbtool"), std::string::npos) << args;
  }
  EXPECT_EQ(Dbtool("--help").exitCode, 0);
}

TEST_F(DbtoolTest, ExportWritesTheGridTextOfEveryRecordOrOfOneKind) {
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  // Names as the table stores them (GBK), every value followed by ";", CR LF lines.
  auto line = [](int idx, const std::string& gbkName, int mode, int price) {
    return std::to_string(idx) + ";" + gbkName + ";" + std::to_string(mode) +
           ";1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;" + std::to_string(price) + ";;\r\n";
  };
  const std::string sword = line(0, "\xC4\xBE\xBD\xA3", 5, 100);
  const std::string blade = line(1, "\xCD\xC0\xC1\xFA\xB5\xB6", 5, 5000000);
  const std::string staff =
      line(5, "\xB2\xC3\xBE\xF6\xD6\xAE\xD5\xC8\xCD\xC0\xC1\xFA\xB5\xB6", 6, 1);
  const std::string potion = line(9, "\xBD\xF0\xB4\xB4\xD2\xA9\x28\xD0\xA1\xC1\xBF\x29", 0, 0);
  auto text = [](const std::filesystem::path& p) {
    const std::vector<uint8_t> bytes = ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
  };

  ToolRun r = Dbtool("export " + Q(dir / "StdItems.DB") + " " + Q(dir / "all.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(text(dir / "all.txt"), sword + blade + staff + potion);

  struct Case {
    const char* mode;
    std::string lines;
  };
  for (const Case& c : {Case{"5", sword + blade}, Case{"0", potion}, Case{"-50", ""}}) {
    r = Dbtool("export " + Q(dir / "StdItems.DB") + " " + Q(dir / "kind.txt") +
               " --filter-stdmode " + c.mode);
    EXPECT_EQ(r.exitCode, 0) << c.mode << r.err;
    EXPECT_EQ(text(dir / "kind.txt"), c.lines) << c.mode;
  }

  WriteParadox(dir / "Magic.DB", MagicTable());
  r = Dbtool("export " + Q(dir / "Magic.DB") + " " + Q(dir / "all.txt") + " --filter-stdmode 5");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Magic.DB: the filter names no field of the table: Stdmode\n");
  const std::filesystem::path nowhere = dir / "none" / "out.txt";
  r = Dbtool("export " + Q(dir / "StdItems.DB") + " " + Q(nowhere));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, nowhere.string() +
                       ": cannot write it: cannot find its folder: No such file or directory\n");
  EXPECT_EQ(text(dir / "all.txt"), sword + blade + staff + potion);

  for (const char* args : {"export", "export t.DB", "export t.DB out.txt --filter-stdmode",
                           "export t.DB out.txt --filter-stdmode five",
                           "export t.DB out.txt --stdmode 5", "export t.DB out.txt extra"}) {
    r = Dbtool(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_FALSE(r.err.empty()) << args;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

TEST_F(DbtoolTest, ExtendItemsWritesNewStdItems) {
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directories(out);
  // Reserved and Stock were empty and are 0 now; the added Desc is empty.
  auto line = [](int idx, const std::string& name, int mode, int price) {
    return std::to_string(idx) + ";" + name + ";" + std::to_string(mode) +
           ";1;2;3;4;0;6;7;8;9;10;11;12;13;14;15;16;17;18;19;" + std::to_string(price) + ";0;\n";
  };
  ToolRun r = Dbtool("extend-items " + Q(dir / "StdItems.DB") + " " + Q(out));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "NewStdItems.DB: 4 records written to " + out.string() + "\n");
  EXPECT_EQ(Dbtool("dump " + Q(out / "NewStdItems.DB")).out,
            line(3, "金创药(小量)", 0, 0) + line(2, "裁决之杖屠龙刀", 6, 1) +
                line(1, "屠龙刀", 5, 5000000) + line(0, "木剑", 5, 100));

  r = Dbtool("extend-items " + Q(dir / "StdItems.DB") + " " + Q(out) + " --no-renumber");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Dbtool("dump " + Q(out / "NewStdItems.DB")).out,
            line(9, "金创药(小量)", 0, 0) + line(5, "裁决之杖屠龙刀", 6, 1) +
                line(1, "屠龙刀", 5, 5000000) + line(0, "木剑", 5, 100));
  const std::vector<uint8_t> before = ReadFile(out / "NewStdItems.DB");

  r = Dbtool("extend-items " + Q(dir / "none.DB") + " " + Q(out));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "none.DB: cannot open: No such file or directory\n");
  EXPECT_EQ(ReadFile(out / "NewStdItems.DB"), before);

  for (const char* args :
       {"extend-items", "extend-items StdItems.DB", "extend-items StdItems.DB out --renumber",
        "extend-items StdItems.DB out --no-renumber extra"}) {
    r = Dbtool(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("usage: dbtool"), std::string::npos) << args;
  }
  EXPECT_NE(Dbtool("--help").out.find("extend-items ITEMS.DB FOLDER [--no-renumber]"),
            std::string::npos);
}

// A blob's bytes are written out on request; a field that holds none is refused, by name.
TEST_F(DbtoolTest, BlobWritesAFieldsDataToAFile) {
  const std::filesystem::path graphic =
      std::filesystem::path(PARADOX_SAMPLES_DIR) / "fields" / "graphic.db";
  if (!std::filesystem::exists(graphic)) GTEST_SKIP() << "no sample tables at " << graphic;
  ToolRun r = Dbtool("blob " + Q(graphic) + " 2 GRAPHIC " + Q(dir / "out.bmp"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> picture = ReadFile(dir / "out.bmp");
  ASSERT_EQ(picture.size(), 9618u);
  EXPECT_EQ(std::string(picture.begin(), picture.begin() + 2), "BM");

  r = Dbtool("blob " + Q(graphic) + " 2 Type " + Q(dir / "x"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "graphic.db: field Type holds alpha values, not a memo or blob\n");
  r = Dbtool("blob " + Q(graphic) + " 0 Graphic " + Q(dir / "x"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

// reindex writes a keyed table's primary index from its records; an unkeyed table has none.
TEST_F(DbtoolTest, ReindexWritesTheIndexOfAKeyedTable) {
  PxTable keyed = MagicTable();
  keyed.fileType = 0;
  WriteParadox(dir / "Magic.DB", keyed);
  ToolRun r = Dbtool("reindex " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> index = ReadFile(dir / "Magic.PX");
  ASSERT_GT(index.size(), 0x800u);
  EXPECT_EQ(index[4], 1);  // a primary index file
  r = Dbtool("check " + Q(dir / "Magic.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;

  WriteParadox(dir / "Monster.DB", MonsterTable());
  r = Dbtool("reindex " + Q(dir / "Monster.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Monster.DB: is not keyed: it has no primary index\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "Monster.PX"));
}

// Tables copied from Windows servers mix letter case between a table and its index: a change
// must reach both files, whichever is spelled how.
TEST_F(DbtoolTest, SqlChangesAKeyedTableWhoseIndexIsSpelledInAnotherCase) {
  const std::filesystem::path samples = std::filesystem::path(PARADOX_SAMPLES_DIR) / "db";
  if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "no sample tables at " << samples;
  struct Case {
    const char *table, *index, *statement;
    size_t rows;
  };
  for (const Case& c :
       {Case{"ORDERS.DB", "orders.px", "UPDATE ORDERS SET Terms='ZZZ' WHERE \"Order No\"=1001",
             224},
        Case{"Orders.DB", "ORDERS.PX", "DELETE FROM Orders WHERE \"Order No\" < 1100", 127},
        Case{"orders.db", "Orders.Px", "INSERT INTO orders (\"Order No\", Terms) VALUES (1, 'New')",
             225}}) {
    SCOPED_TRACE(c.table);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::filesystem::remove(entry.path());
    }
    std::filesystem::copy_file(samples / "ORDERS.DB", dir / c.table);
    std::filesystem::copy_file(samples / "ORDERS.PX", dir / c.index);
    for (const char* name : {c.table, c.index}) {
      std::filesystem::permissions(dir / name, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    const std::vector<uint8_t> oldIndex = ReadFile(dir / c.index);
    const std::string stem = std::filesystem::path(c.table).stem().string();
    ToolRun r = Dbtool("sql " + Q(dir) + " " + Statement(c.statement));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Dbtool("sql " + Q(dir) + " " +
               Statement("SELECT COUNT(*), SUM(Terms = 'ZZZ'), SUM(Terms = 'New') FROM " + stem));
    EXPECT_EQ(r.out, std::to_string(c.rows) + ";" + (c.rows == 224 ? "1" : "0") + ";" +
                         (c.rows == 225 ? "1" : "0") + "\n");
    // The index was written with the table, and nothing is left beside them.
    if (c.rows != 224) {
      EXPECT_NE(ReadFile(dir / c.index), oldIndex);
    }
    EXPECT_EQ(Dbtool("check " + Q(dir / c.table)).exitCode, 0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{c.table, c.index, "." + std::string(c.table) + ".lock",
                                            "stderr.txt"}));
  }
}

// The memo file and secondary indexes belong to the table whatever their letter case.
TEST_F(DbtoolTest, TheMemoAndSecondaryIndexesAreFoundInAnyCase) {
  const std::filesystem::path samples = std::filesystem::path(PARADOX_SAMPLES_DIR);
  if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "no sample tables at " << samples;
  std::filesystem::copy_file(samples / "fields" / "memo.db", dir / "Memo.DB");
  std::filesystem::copy_file(samples / "fields" / "memo.mb", dir / "MEMO.mb");
  ToolRun r = Dbtool("dump " + Q(dir / "Memo.DB"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("2;01234567890\\n"), std::string::npos) << r.out;

  std::filesystem::copy_file(samples / "db" / "CUSTOMER.DB", dir / "Customer.db");
  std::filesystem::copy_file(samples / "db" / "CUSTOMER.MB", dir / "CUSTOMER.MB");
  std::filesystem::copy_file(samples / "db" / "CUSTOMER.X06", dir / "customer.x06");
  std::filesystem::copy_file(samples / "db" / "CUSTOMER.Y06", dir / "Customer.Y06");
  std::filesystem::permissions(dir / "Customer.db", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  r = Dbtool("info " + Q(dir / "Customer.db"));
  EXPECT_NE(r.out.find("SecondaryIndexes: 1\n  customer.x06 (Customer.Y06): City; "
                       "case-sensitive; maintained\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("read-only"), std::string::npos) << r.out;
}

TEST_F(DbtoolTest, BackupAndRestoreCopyTheTableWithItsFiles) {
  const std::filesystem::path samples = std::filesystem::path(PARADOX_SAMPLES_DIR) / "db";
  if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "no sample tables at " << samples;
  const std::filesystem::path server = dir / "server";
  std::filesystem::create_directories(server);
  for (const char* ext : {".DB", ".MB", ".PX", ".X06", ".Y06"}) {
    std::filesystem::copy_file(samples / ("CUSTOMER" + std::string(ext)),
                               server / ("CUSTOMER" + std::string(ext)));
  }
  ToolRun r = Dbtool("backup " + Q(server / "CUSTOMER.DB") + " " + Q(dir / "saved"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "CUSTOMER.DB was backed up to " + (dir / "saved.DB").string() + "\n");
  for (const char* ext : {".DB", ".MB", ".PX", ".X06", ".Y06"}) {
    EXPECT_EQ(ReadFile(dir / ("saved" + std::string(ext))),
              ReadFile(samples / ("CUSTOMER" + std::string(ext))));
  }

  // Another table is refused, naming why, and nothing is replaced.
  std::filesystem::copy_file(samples / "ORDERS.DB", dir / "ORDERS.DB");
  r = Dbtool("restore " + Q(server / "CUSTOMER.DB") + " " + Q(dir / "ORDERS.DB"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("is another table; nothing was replaced"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(server / "CUSTOMER.DB"), ReadFile(samples / "CUSTOMER.DB"));

  // The set comes back whole over a damaged one, and what the copy has none of goes.
  fixtures::WriteFile(server / "CUSTOMER.DB", {1, 2, 3});
  fixtures::WriteFile(server / "CUSTOMER.X0A", {4});
  r = Dbtool("restore " + Q(server / "CUSTOMER.DB") + " " + Q(dir / "saved.DB"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "CUSTOMER.DB was restored from " + (dir / "saved.DB").string() + "\n");
  for (const char* ext : {".DB", ".MB", ".PX", ".X06", ".Y06"}) {
    EXPECT_EQ(ReadFile(server / ("CUSTOMER" + std::string(ext))),
              ReadFile(samples / ("CUSTOMER" + std::string(ext))));
  }
  EXPECT_FALSE(std::filesystem::exists(server / "CUSTOMER.X0A"));
}

// A table written anew, with its index, keeps all that says who may use each file.
TEST_F(DbtoolTest, SqlKeepsWhoMayUseTheTableAndItsIndex) {
  PxTable keyed = MagicTable();
  keyed.fileType = 0;
  WriteParadox(dir / "Magic.DB", keyed);
  ASSERT_EQ(Dbtool("reindex " + Q(dir / "Magic.DB")).exitCode, 0);
  for (const char* name : {"Magic.DB", "Magic.PX"}) {
    if (!GiveSharedAccess(dir / name)) GTEST_SKIP() << "no access lists or attributes here";
  }
  const std::string table = AccessOf(dir / "Magic.DB"), index = AccessOf(dir / "Magic.PX");
  ASSERT_NE(table.find("user:daemon:rw-"), std::string::npos) << table;
  const std::vector<uint8_t> before = ReadFile(dir / "Magic.DB");
  const ToolRun r = Dbtool("sql " + Q(dir) + " " + Statement("DELETE FROM Magic WHERE MagID > 3"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadFile(dir / "Magic.DB"), before);
  EXPECT_EQ(AccessOf(dir / "Magic.DB"), table);
  EXPECT_EQ(AccessOf(dir / "Magic.PX"), index);
}
