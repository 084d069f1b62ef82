// The grid's text export: values in the table's own bytes, ";" after each, CR LF lines;
// visible columns paired with fields by position; the kind filter; and the export file put
// in place whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "ErrorText.h"
#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "ScratchMount.h"
#include "TableExport.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::ParadoxTable;
namespace fs = std::filesystem;

namespace {

// Both names are spelled as raw bytes, two to a character. Neither is valid UTF-8, so an export
// that converted the text could not equal them.
const std::string kSword = "\xC4\xBE\xBD\xA3";          // 木剑 in GBK
const std::string kBlade = "\xCD\xC0\xC1\xFA\xB5\xB6";  // 屠龙刀 in GBK

class TableExportTest : public TempDirTest {
 protected:
  // Whole numbers, GBK text, padded and NULL values, and a number shown through ValueText.
  ParadoxTable Small() {
    // An empty {} is a NULL value. The tests index records and fields from 0, as in r[1][2], while
    // the error texts count from 1.
    PxTable t{.tableName = "Small",
              .fields = {{"Idx", kPxLong, 4},
                         {"Name", kPxAlpha, 12},
                         {"Mode", kPxShort, 2},
                         {"Note", kPxAlpha, 10},
                         {"Rate", kPxNumber, 8}}};
    t.records = {{PxLong(1), PxAlpha(kSword), PxShort(5), PxAlpha("  x  "), PxDouble(2.5)},
                 {PxLong(-7), {}, {}, PxAlpha("\t y\x01"), {}},
                 {PxLong(0), PxAlpha(kBlade), PxShort(-3), {}, PxDouble(0.125)}};
    WriteParadox(dir / "Small.DB", t);
    return ParadoxTable(dir / "Small.DB");
  }

  std::string Read(const fs::path& p) {
    const std::vector<uint8_t> bytes = ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
  }

  // Dot files are listed too, so a temporary file left beside an export shows up as an extra name.
  // A set is used because directory_iterator gives entries in no fixed order.
  std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
  }
};

}  // namespace

TEST_F(TableExportTest, FieldTextKeepsStoredBytes) {
  const ParadoxTable t = Small();
  const auto& r = t.Records();
  EXPECT_EQ(gamedb::FieldExportText(t, 1, r[0][1]), kSword);  // not the UTF-8 the grid shows
  EXPECT_NE(t.Text(1, r[0][1]), kSword);
  EXPECT_EQ(gamedb::FieldExportText(t, 0, r[1][0]), "-7");
  EXPECT_EQ(gamedb::FieldExportText(t, 2, r[1][2]), "");  // NULL, though its integer reads 0
  // The padding survives because FieldExportText gives the value as it stands; stripping is done
  // by ExportAllText, whose line for this record has "x".
  EXPECT_EQ(gamedb::FieldExportText(t, 3, r[0][3]), "  x  ");
  EXPECT_EQ(gamedb::FieldExportText(t, 4, r[2][4]), "0.125");
}

TEST_F(TableExportTest, ExportAllStripsValuesAndEndsEachLineWithSemicolon) {
  const ParadoxTable t = Small();
  const std::vector<bool> all(5, true);
  // A stripped or NULL value still gets its semicolon, so the columns stay aligned. In the second
  // record two NULLs give ";;", then "\t y\x01" loses its tab, space and control byte and gives
  // "y;", and the NULL rate gives the last ";".
  EXPECT_EQ(gamedb::ExportAllText(t, {0, 1, 2}, all),
            "1;" + kSword + ";5;x;2.5;\r\n" +  //
                "-7;;;y;;\r\n" +               //
                "0;" + kBlade + ";-3;;0.125;\r\n");
  // The records given, in the order given; a grid wider than the table is fine.
  EXPECT_EQ(gamedb::ExportAllText(t, {2, 0}, std::vector<bool>(7, true)),
            "0;" + kBlade + ";-3;;0.125;\r\n1;" + kSword + ";5;x;2.5;\r\n");
  EXPECT_EQ(gamedb::ExportAllText(t, {}, all), "");
}

TEST_F(TableExportTest, HiddenColumnIsLeftOutOfExportAllButNotOfExportRow) {
  const ParadoxTable t = Small();
  // The false flag is at position 2, the Mode field. Its semicolon goes with its value, so the
  // first record has four separators rather than five.
  EXPECT_EQ(gamedb::ExportAllText(t, {0, 1, 2}, {true, true, false, true, true}),
            "1;" + kSword + ";x;2.5;\r\n-7;;y;;\r\n0;" + kBlade + ";;0.125;\r\n");
  // With no column visible the record still gets its line, which is then just CR LF.
  EXPECT_EQ(gamedb::ExportAllText(t, {0}, {false, false, false, false, false}), "\r\n");

  // Export-row has no visibility: every column, its value as stored.
  EXPECT_EQ(gamedb::ExportRowText(t, 0, {0, 1, 2, 3, 4}), "1;" + kSword + ";5;  x  ;2.5;\r\n");
  // The list gives field indexes in grid order, so the line starts with Note, its tab and control
  // byte kept, then Idx, then the NULL Mode as an empty value.
  EXPECT_EQ(gamedb::ExportRowText(t, 1, {3, 0, 2}), "\t y\x01;-7;;\r\n");
}

TEST_F(TableExportTest, GridThatDoesNotMatchTheTableIsRefused) {
  const ParadoxTable t = Small();
  // Four flags for five fields leave the last field without a visibility, so the export fails
  // instead of dropping that field. Surplus flags are accepted.
  EXPECT_EQ(ErrorText([&] {
              gamedb::ExportAllText(t, {0}, {true, true, true, true});
            }),
            "Small.DB: the grid has fewer columns than the table has fields");
  EXPECT_EQ(ErrorText([&] {
              gamedb::ExportRowText(t, 0, {0, 1, -1});
            }),
            "Small.DB: the grid's column 3 shows no field of the table");
  EXPECT_EQ(ErrorText([&] { gamedb::ExportRowText(t, 0, {5}); }),
            "Small.DB: the grid's column 1 shows no field of the table");
  EXPECT_EQ(ErrorText([&] { gamedb::ExportRowText(t, 3, {0}); }), "Small.DB: there is no record 4");
  EXPECT_EQ(ErrorText([&] {
              gamedb::ExportAllText(t, {0, 3}, std::vector<bool>(5, true));
            }),
            "Small.DB: there is no record 4");
}

TEST_F(TableExportTest, FilterKeepsRecordsOfOneKind) {
  WriteParadox(dir / "StdItems.DB", StdItemsTable());  // Stdmode 5, 5, 6, 0
  const ParadoxTable items(dir / "StdItems.DB");
  const ParadoxTable small = Small();
  struct Case {
    const ParadoxTable& table;
    const char* filter;
    std::vector<size_t> records;
  };
  // The results are record indexes in table order. Field names match in any letter case and spaces
  // around the parts are ignored. A filter that matches nothing gives an empty list, while an
  // empty filter keeps all the records.
  for (const Case& c : {Case{items, "Stdmode = 5", {0, 1}}, Case{items, "stdmode=6", {2}},
                        Case{items, "  STDMODE =0 ", {3}}, Case{items, "Stdmode = 7", {}},
                        Case{items, "", {0, 1, 2, 3}}, Case{small, "mode = -3", {2}},
                        Case{small, "Mode = 0", {}},  // the NULL of record 2 is no 0
                        Case{small, "idx=-7", {1}}}) {
    EXPECT_EQ(gamedb::FilteredRecords(c.table, c.filter), c.records) << c.filter;
  }

  for (const char* malformed : {"Stdmode", "Stdmode =", "= 5", "Stdmode = five", "Stdmode = 5 6",
                                "Stdmode == 5", "Stdmode = 5.5", "Stdmode = 5 = 5"}) {
    EXPECT_EQ(ErrorText([&] { gamedb::FilteredRecords(items, malformed); }),
              "StdItems.DB: the filter \"" + std::string(malformed) +
                  "\" is not of the form FIELD = NUMBER");
  }
  // This filter and the next are well formed, so they get past the FIELD = NUMBER check and fail
  // on the field itself. The second message spells the field as the table does, Name, not as
  // typed.
  EXPECT_EQ(ErrorText([&] { gamedb::FilteredRecords(items, "Kind = 5"); }),
            "StdItems.DB: the filter names no field of the table: Kind");
  EXPECT_EQ(ErrorText([&] { gamedb::FilteredRecords(items, "name = 5"); }),
            "StdItems.DB: the filter's field Name is a alpha field, not a whole number");
}

TEST_F(TableExportTest, WriteTextFileCreatesOrReplacesKeepingModeAndLink) {
  gamedb::WriteTextFile(dir / "new.txt", "a;\r\n");
  EXPECT_EQ(Read(dir / "new.txt"), "a;\r\n");

  // Common umasks do not give a new file the mode 0604, so finding it after the rewrite shows that
  // it was carried over.
  ASSERT_EQ(::chmod((dir / "new.txt").c_str(), 0604), 0);
  fs::create_symlink("new.txt", dir / "link.txt");
  gamedb::WriteTextFile(dir / "link.txt", kSword + ";\r\n");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Read(dir / "new.txt"), kSword + ";\r\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"new.txt", "link.txt"}));

  // A link to a file yet to be made makes that file.
  fs::create_symlink("made.txt", dir / "ahead.txt");
  gamedb::WriteTextFile(dir / "ahead.txt", "b;\r\n");
  EXPECT_EQ(Read(dir / "made.txt"), "b;\r\n");

  const fs::path missing = dir / "none" / "out.txt";
  EXPECT_EQ(
      ErrorText([&] { gamedb::WriteTextFile(missing, "x"); }),
      missing.string() + ": cannot write it: cannot find its folder: No such file or directory");
  EXPECT_FALSE(fs::exists(dir / "none"));
  EXPECT_EQ(ErrorText([&] { gamedb::WriteTextFile(dir, "x"); }),
            dir.string() + ": is not a regular file");
}

// Needs a tmpfs mounted, so root; skipped elsewhere.
TEST_F(TableExportTest, FailedWriteLeavesTheOldFileAndNoHiddenFile) {
  struct Case {
    const char* name;
    bool readOnly;
    std::string reason;
  };
  for (const Case& c :
       {Case{"read-only", true, "cannot create a file beside it: Read-only file system"},
        Case{"full", false, "cannot write the new file: No space left on device"}}) {
    SCOPED_TRACE(c.name);
    const fs::path medium = dir / c.name;
    ScratchMount disk(medium, "64k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
    // The old file has to be written while the medium still accepts writes, so this comes before
    // MakeReadOnly.
    gamedb::WriteTextFile(medium / "out.txt", "old;\r\n");
    if (c.readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    // 200 KiB cannot fit on a medium of 64 KiB, so the "full" case fails while writing; in the
    // "read-only" case the new file cannot even be created.
    EXPECT_EQ(
        ErrorText([&] { gamedb::WriteTextFile(medium / "out.txt", std::string(200 * 1024, 'n')); }),
        (medium / "out.txt").string() + ": cannot write it: " + c.reason);
    EXPECT_EQ(Read(medium / "out.txt"), "old;\r\n");
    EXPECT_EQ(Names(medium), std::set<std::string>{"out.txt"});
  }
}
