// A table's files as a set: found whatever their letter case, copied byte for byte under the
// target's name with the stale indexes of the replaced table gone, and a copy that fails or
// is refused leaving the target as it was with no new file behind.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "ErrorText.h"
#include "LibraryBuilder.h"
#include "LockHolder.h"
#include "ParadoxBuilder.h"
#include "ScratchMount.h"
#include "TableFiles.h"
#include "TableRestore.h"
#include "TempDir.h"

using namespace fixtures;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class TableFilesTest : public TempDirTest {};

// Every entry of a folder with its contents: a link as "-> where it points", a folder as
// "<folder>". Two of these compare whole folders, new hidden files included.
using Entries = std::map<std::string, std::string>;
Entries Contents(const fs::path& folder) {
  Entries entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& p = entry.path();
    std::string& text = entries[p.filename().string()];
    // Links are tested first, and through symlink_status, because is_directory and ReadFile follow
    // them. A link would otherwise be recorded as the contents of its target, and a dangling one
    // could not be read.
    if (fs::is_symlink(fs::symlink_status(p))) {
      text = "-> " + fs::read_symlink(p).string();
    } else if (fs::is_directory(p)) {
      text = "<folder>";
    } else {
      const std::vector<uint8_t> bytes = ReadFile(p);
      text.assign(bytes.begin(), bytes.end());
    }
  }
  return entries;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}
std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Fills `folder` with the entries: a table where the contents are "table:<name>", a plain
// file otherwise.
void Fill(const fs::path& folder, const Entries& entries) {
  // An existing folder is kept with what it holds, so Fill adds to it. Tests that need a fresh
  // folder remove it first.
  fs::create_directories(folder);
  for (const auto& [name, text] : entries) {
    // rfind with position 0 matches only at the start of the text, so it is a prefix test.
    // "table:" has six characters, hence substr(6): "table:Old" writes a table whose inner name is
    // Old. That inner name tells a copied table from the one it replaced, whatever the files are
    // called.
    if (text.rfind("table:", 0) == 0) {
      PxTable t = MagicTable();
      t.tableName = text.substr(6);
      WriteParadox(folder / name, t);
    } else {
      WriteFile(folder / name, Bytes(text));
    }
  }
}

// The bytes that Fill writes for "table:<name>", for use in expected folder contents. The table
// must be built here in the same way as in Fill, or the comparisons with Contents fail.
std::string TableText(const std::string& tableName) {
  PxTable t = MagicTable();
  t.tableName = tableName;
  return Text(ParadoxBytes(t));
}

// 2.5 MiB that differ from one piece of the copy to the next.
std::string Memo() {
  // 5 << 19 is 2,621,440 bytes.
  std::string text(5 << 19, '\0');
  // i * 7 alone repeats after 256 bytes, so blocks of a power of two would look alike. i / 1000
  // shifts the pattern: byte 0 is 0, while byte 1024 is (7168 + 1) & 0xFF = 1. A piece that is
  // lost, doubled or out of place therefore changes the text.
  for (size_t i = 0; i < text.size(); ++i) text[i] = char((i * 7 + i / 1000) & 0xFF);
  return text;
}

mode_t Mode(const fs::path& path) {
  // Zeroed, so that a path stat fails on gives mode 0, which differs from the modes the tests
  // expect.
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  return st.st_mode & 07777;
}

TEST_F(TableFilesTest, FindIgnoringCaseSpellsEachPartAsTheFolderDoes) {
  // Two pairs of names differ only in letter case, so this needs a file system that tells case
  // apart.
  Fill(dir / "Mud2" / "DB", {{"Magic.DB", "1"},
                             {"magic.db", "2"},
                             {"MONSTER.DB", "3"},
                             {"monster.DB", "4"},
                             {"StdItems.DB", "5"}});
  struct Case {
    const char* name;
    std::vector<std::string> parts;
    fs::path expected;  // under dir
  };
  // Each part is looked up in the folder found so far: an exact name wins, then the first match in
  // byte order, where capitals come before small letters, so "Monster.db" gives MONSTER.DB. From
  // the first part that is not found the rest is kept as asked: "mud2", "Map", "magic.DB" gives
  // Mud2/Map/magic.DB. In "past a file" MAGIC.DB becomes Magic.DB and "x" is simply appended.
  for (const Case& c : {
           Case{"exact", {"Mud2", "DB", "StdItems.DB"}, "Mud2/DB/StdItems.DB"},
           Case{"other case", {"mud2", "db", "STDITEMS.db"}, "Mud2/DB/StdItems.DB"},
           Case{"exact beats other case", {"MUD2", "Db", "magic.db"}, "Mud2/DB/magic.db"},
           Case{"exact beats other case, the other way",
                {"MUD2", "Db", "Magic.DB"},
                "Mud2/DB/Magic.DB"},
           Case{"first in name order of several",
                {"mud2", "db", "Monster.db"},
                "Mud2/DB/MONSTER.DB"},
           Case{"missing last part", {"mud2", "db", "Npcs.DB"}, "Mud2/DB/Npcs.DB"},
           Case{"missing middle part", {"mud2", "Map", "magic.DB"}, "Mud2/Map/magic.DB"},
           Case{"missing first part", {"Mud3", "db", "magic.DB"}, "Mud3/db/magic.DB"},
           Case{"past a file", {"mud2", "db", "MAGIC.DB", "x"}, "Mud2/DB/Magic.DB/x"},
           Case{"no parts", {}, ""},
       }) {
    SCOPED_TRACE(c.name);
    // Joining an empty path would add a trailing slash, and dir with a slash does not compare
    // equal to dir, so the case without parts is compared with dir itself.
    EXPECT_EQ(gamedb::FindIgnoringCase(dir, c.parts), c.expected.empty() ? dir : dir / c.expected);
  }
}

TEST_F(TableFilesTest, CompanionsAreTheTablesIndexMemoAndCheckFilesInAnyCase) {
  // After X or Y exactly two more characters are taken, and not any two: X02, Y0A and xg1 belong
  // to the table, while X1 is too short, X123 too long and XZZ no index name. The base name must
  // match whole, which leaves out Magic2.PX.
  Fill(dir, {{"Magic.DB", "table:Magic"},
             {"magic.px", ""},
             {"MAGIC.X02", ""},
             {"Magic.Y0A", ""},
             {"Magic.xg1", ""},
             {"Magic.mb", ""},
             {"Magic.VAL", ""},
             // Not the table's, or not files that belong to it.
             {"MAGIC.DB", ""},
             {"Magic.TV", ""},
             {"Magic.FAM", ""},
             {"Magic.X1", ""},
             {"Magic.XZZ", ""},
             {"Magic.X123", ""},
             {"Magic.PX.bak", ""},
             {"Magic2.PX", ""},
             {"Monster.PX", ""},
             {".Magic.DB.lock", ""},
             {".Magic.DB.writing-0123456789ab", ""},
             {".Magic.PX.copying-0123456789ab", ""}});
  // The order is part of the result. Names sort by byte value, so MAGIC comes before Magic and
  // magic, and "Magic.Y0A" before "Magic.mb".
  const std::vector<fs::path> expected = {dir / "MAGIC.X02", dir / "Magic.VAL", dir / "Magic.Y0A",
                                          dir / "Magic.mb",  dir / "Magic.xg1", dir / "magic.px"};
  EXPECT_EQ(gamedb::TableCompanions(dir / "Magic.DB"), expected);
  // The table's name in another case finds the same files.
  EXPECT_EQ(gamedb::TableCompanions(dir / "MAGIC.db"), expected);
  // Monster.DB itself does not exist: companions are found from the name alone, which is how
  // orphans of a missing table can be cleared away. A folder that is missing gives an empty list,
  // not an error.
  EXPECT_TRUE(gamedb::TableCompanions(dir / "Monster.DB").size() == 1);
  EXPECT_TRUE(gamedb::TableCompanions(dir / "Npcs.DB").empty());
  EXPECT_TRUE(gamedb::TableCompanions(dir / "missing" / "Magic.DB").empty());
}

TEST_F(TableFilesTest, CopyTableCopiesTheSetByteForByteUnderTheTargetsName) {
  // The base names differ in case on purpose. A copy takes the target's base name and keeps the
  // spelling of its own extension, so Magic.x02 becomes Backup.x02.
  const Entries source = {{"Magic.DB", "table:Magic"},
                          {"MAGIC.PX", "primary index"},
                          {"Magic.x02", "secondary index"},
                          {"magic.VAL", "checks"},
                          {"Magic.TV", "view settings"},
                          // Larger than the pieces a copy is read in.
                          {"Magic.MB", Memo()},
                          {"Monster.PX", "another table's index"}};
  Fill(dir / "src", source);
  fs::permissions(dir / "src" / "Magic.DB", fs::perms(0640));
  fs::create_directories(dir / "dst");
  // The last argument is the name that error texts begin with; it need not match either path.
  gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Backup.DB", "Magic.DB");
  // The whole folder is compared, so this also shows that Magic.TV and Monster.PX were left
  // behind. There is no lock file either, since no table stood at the target to be locked.
  EXPECT_EQ(Contents(dir / "dst"), (Entries{{"Backup.DB", TableText("Magic")},
                                            {"Backup.PX", "primary index"},
                                            {"Backup.x02", "secondary index"},
                                            {"Backup.VAL", "checks"},
                                            {"Backup.MB", Memo()}}));
  // A new file takes the mode of the file it copies.
  EXPECT_EQ(Mode(dir / "dst" / "Backup.DB"), mode_t(0640));
  // The source is as it was; its lock file is where a writer of it would wait for the copy.
  Entries read = source;
  // The source map still holds the marker "table:Magic", which Fill turned into a real table, so
  // the entry needs the table's bytes before the comparison.
  read["Magic.DB"] = TableText("Magic");
  read[".Magic.DB.lock"] = "";
  EXPECT_EQ(Contents(dir / "src"), read);
}

TEST_F(TableFilesTest, OnlyFilesNamedAsTablesHaveCompanions) {
  // A backup named "Magic.bak" beside another table "Magic.DB": that table's files stay.
  const Entries source = {{"Magic.DB", "table:Magic"}, {"Magic.PX", "index"}};
  const Entries other = {
      {"Magic.DB", "table:Other"}, {"Magic.PX", "other's index"}, {"Magic.MB", "other's memo"}};
  Fill(dir / "src", source);
  Fill(dir / "dst", other);
  // The target does not end in .DB, so only the table file is copied. Bringing Magic.PX along
  // would have overwritten the index of the other table, whose base name is also Magic.
  gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Magic.bak", "Magic.DB");
  Entries expected = {{"Magic.DB", TableText("Other")},
                      {"Magic.PX", "other's index"},
                      {"Magic.MB", "other's memo"},
                      {"Magic.bak", TableText("Magic")}};
  EXPECT_EQ(Contents(dir / "dst"), expected);

  // Restored from such a file: the source's neighbours are not taken, and the server's old
  // index, which would not match the restored records, goes.
  gamedb::CopyTable(dir / "dst" / "Magic.bak", dir / "src" / "Magic.DB", "Magic.DB");
  EXPECT_EQ(Contents(dir / "src"),
            (Entries{{"Magic.DB", TableText("Magic")}, {".Magic.DB.lock", ""}}));
  expected[".Magic.bak.lock"] = "";  // where a writer of the copy read would have waited
  EXPECT_EQ(Contents(dir / "dst"), expected);
}

TEST_F(TableFilesTest, CopyTableReplacesTheTargetsSetAndRemovesWhatWouldBeStale) {
  struct Case {
    const char* name;
    Entries source;  // in src, as Magic.DB's
    Entries before;  // in dst, beside Backup.DB
    Entries after;
  };
  // A lock file is expected where a table already stood at the target and is absent in the last
  // case, where only orphans did. In the second case the replaced files keep their own spelling:
  // new PX goes into BACKUP.px, since a second file named Backup.PX would leave the table with two
  // primary indexes.
  for (const Case& c : {
           Case{"stale indexes and memo go, a stale VAL stays",
                {{"Magic.DB", "table:Magic"}, {"Magic.X02", "new X02"}},
                {{"Backup.DB", "table:Old"},
                 {"Backup.PX", "old PX"},
                 {"Backup.X03", "old X03"},
                 {"Backup.YG1", "old YG1"},
                 {"Backup.MB", "old MB"},
                 {"Backup.VAL", "old VAL"},
                 {"Monster.PX", "another table's"}},
                {{"Backup.DB", TableText("Magic")},
                 {"Backup.X02", "new X02"},
                 {"Backup.VAL", "old VAL"},
                 {"Monster.PX", "another table's"},
                 {".Backup.DB.lock", ""}}},
           Case{"a file in another letter case is replaced, not joined",
                {{"Magic.DB", "table:Magic"}, {"Magic.PX", "new PX"}, {"Magic.VAL", "new VAL"}},
                {{"Backup.DB", "table:Old"}, {"BACKUP.px", "old PX"}, {"backup.Val", "old VAL"}},
                {{"Backup.DB", TableText("Magic")},
                 {"BACKUP.px", "new PX"},
                 {"backup.Val", "new VAL"},
                 {".Backup.DB.lock", ""}}},
           Case{"of two in other letter cases the one spelled as the copy is replaced, the other "
                "goes",
                {{"Magic.DB", "table:Magic"}, {"Magic.PX", "new PX"}, {"Magic.VAL", "new VAL"}},
                {{"Backup.DB", "table:Old"},
                 {"BACKUP.px", "old PX"},
                 {"Backup.PX", "old PX 2"},
                 {"Backup.VAL", "old VAL"},
                 {"backup.val", "old VAL 2"}},
                {{"Backup.DB", TableText("Magic")},
                 {"Backup.PX", "new PX"},
                 {"Backup.VAL", "new VAL"},
                 {".Backup.DB.lock", ""}}},
           Case{"companions of a missing table are stale too",
                {{"Magic.DB", "table:Magic"}},
                {{"Backup.PX", "orphan PX"}, {"Backup.MB", "orphan MB"}},
                {{"Backup.DB", TableText("Magic")}}},
       }) {
    SCOPED_TRACE(c.name);
    // Both folders are cleared between cases, or files and locks from the case before would show
    // up in the comparison.
    fs::remove_all(dir / "src");
    fs::remove_all(dir / "dst");
    Fill(dir / "src", c.source);
    Fill(dir / "dst", c.before);
    gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Backup.DB", "Backup.DB");
    EXPECT_EQ(Contents(dir / "dst"), c.after);
  }
}

TEST_F(TableFilesTest, CopyTableKeepsTheModeOfWhatItReplaces) {
  Fill(dir / "src", {{"Magic.DB", "table:Magic"}, {"Magic.PX", "new PX"}});
  Fill(dir / "dst", {{"Backup.DB", "table:Old"}, {"Backup.PX", "old PX"}});
  // The source files get a mode that neither target has, and the two targets differ from each
  // other. A mode taken from the source, or from the table for its index, would therefore be
  // noticed.
  fs::permissions(dir / "src" / "Magic.DB", fs::perms(0644));
  fs::permissions(dir / "src" / "Magic.PX", fs::perms(0644));
  fs::permissions(dir / "dst" / "Backup.DB", fs::perms(0600));
  fs::permissions(dir / "dst" / "Backup.PX", fs::perms(0660));
  gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Backup.DB", "Backup.DB");
  EXPECT_EQ(Text(ReadFile(dir / "dst" / "Backup.PX")), "new PX");
  EXPECT_EQ(Mode(dir / "dst" / "Backup.DB"), mode_t(0600));
  EXPECT_EQ(Mode(dir / "dst" / "Backup.PX"), mode_t(0660));
}

TEST_F(TableFilesTest, CopyTableReplacesTheFilesLinksName) {
  Fill(dir / "src", {{"Magic.DB", "table:Magic"}, {"Magic.PX", "new PX"}, {"Magic.X02", "X02"}});
  Fill(dir / "real", {{"Real.DB", "table:Old"}, {"Real.PX", "old PX"}});
  fs::create_directories(dir / "dst");
  // Relative link targets are resolved from the folder of the link, here dst, which is why they
  // start with "..".
  fs::create_symlink("../real/Real.DB", dir / "dst" / "Backup.DB");
  fs::create_symlink("../real/Real.PX", dir / "dst" / "Backup.PX");
  gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Backup.DB", "Backup.DB");
  // The links stay; the files they name have the copy. A companion the target lacks goes
  // beside the name the table is known by, where the server looks for it.
  EXPECT_EQ(Contents(dir / "dst"), (Entries{{"Backup.DB", "-> ../real/Real.DB"},
                                            {"Backup.PX", "-> ../real/Real.PX"},
                                            {"Backup.X02", "X02"}}));
  // The target's lock is beside the file, where its writers meet whichever name they use.
  EXPECT_EQ(
      Contents(dir / "real"),
      (Entries{{"Real.DB", TableText("Magic")}, {"Real.PX", "new PX"}, {".Real.DB.lock", ""}}));
}

TEST_F(TableFilesTest, CopyTableOntoItselfIsRefusedAndChangesNothing) {
  Fill(dir / "src", {{"Magic.DB", "table:Magic"}, {"Magic.PX", "PX"}});
  fs::create_directories(dir / "dst");
  // Neither path spells the source, yet both lead to the same file, so comparing path text would
  // not catch them. The hard link is not even a symbolic link to resolve; only the file's identity
  // gives it away.
  fs::create_symlink("../src/Magic.DB", dir / "dst" / "link.DB");
  fs::create_hard_link(dir / "src" / "Magic.DB", dir / "dst" / "hard.DB");
  // Taken after the links are made, so that these snapshots include them.
  const Entries src = Contents(dir / "src");
  const Entries dst = Contents(dir / "dst");
  const fs::path from = dir / "src" / "Magic.DB";
  for (const fs::path& to :
       {from, dir / "src" / "." / "Magic.DB", dir / "dst" / ".." / "src" / "Magic.DB",
        dir / "dst" / "link.DB", dir / "dst" / "hard.DB"}) {
    SCOPED_TRACE(to);
    EXPECT_EQ(ErrorText([&] { gamedb::CopyTable(from, to, "Magic.DB"); }),
              "Magic.DB: cannot copy the table onto itself: " + to.string() +
                  " is the same file as " + from.string() + "; nothing was changed");
    // Not even a lock file.
    EXPECT_EQ(Contents(dir / "src"), src);
    EXPECT_EQ(Contents(dir / "dst"), dst);
  }
}

TEST_F(TableFilesTest, CopyTableThatFailsLeavesTheTargetAsItWas) {
  // 303 characters, above the 255 that common Linux file systems allow for one name. The copy
  // fails when it first looks at the target.
  const fs::path longName = dir / "dst" / (std::string(300, 'B') + ".DB");
  struct Case {
    const char* name;
    Entries source;  // in src
    fs::path from;   // under src
    fs::path to;     // under dst
    std::function<std::string()> reason;
  };
  for (const Case& c : {
           Case{"source missing",
                {},
                "Magic.DB",
                "Backup.DB",
                [&] {
                  return "cannot read " + (dir / "src/Magic.DB").string() +
                         ": No such file or directory";
                }},
           Case{"source is a folder",
                {{"Magic.DB", "<folder>"}},
                "Magic.DB",
                "Backup.DB",
                [&] {
                  return "cannot read " + (dir / "src/Magic.DB").string() + ": Is a directory";
                }},
           // Found after the table itself was copied to a new file.
           Case{"a companion that cannot be read",
                {{"Magic.DB", "table:Magic"}, {"Magic.MB", "memo"}, {"Magic.PX", "<folder>"}},
                "Magic.DB",
                "Backup.DB",
                [&] {
                  return "cannot read " + (dir / "src/Magic.PX").string() + ": Is a directory";
                }},
           Case{"two primary indexes in the source",
                {{"Magic.DB", "table:Magic"}, {"MAGIC.PX", "one"}, {"Magic.px", "two"}},
                "Magic.DB",
                "Backup.DB",
                [&] {
                  // Nothing tells which of the two indexes belongs to the table, so the copy stops
                  // and names both, in byte order, instead of picking one.
                  return (dir / "src/Magic.DB").string() +
                         " has two .PX files beside it (MAGIC.PX, Magic.px); remove the one "
                         "that does not belong to it";
                }},
           Case{"target is a folder",
                {{"Magic.DB", "table:Magic"}},
                "Magic.DB",
                "Folder.DB",
                [&] { return (dir / "dst/Folder.DB").string() + " is a folder"; }},
           Case{"target's folder missing",
                {{"Magic.DB", "table:Magic"}},
                "Magic.DB",
                "missing/Backup.DB",
                [&] {
                  return "cannot create a file beside " + (dir / "dst/missing/Backup.DB").string() +
                         ": No such file or directory";
                }},
           Case{"target name too long",
                {{"Magic.DB", "table:Magic"}},
                "Magic.DB",
                longName.filename(),
                [&] { return "cannot look at " + longName.string() + ": File name too long"; }},
       }) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "src");
    fs::remove_all(dir / "dst");
    fs::create_directories(dir / "src");
    // Entries marked "<folder>" are made here and then taken out of the map, because Fill would
    // write the marker as the text of a plain file.
    for (const auto& [name, text] : c.source) {
      if (text == "<folder>") fs::create_directories(dir / "src" / name);
    }
    Entries files = c.source;
    std::erase_if(files, [](const auto& e) { return e.second == "<folder>"; });
    Fill(dir / "src", files);
    // Backup.MB would be stale after a copy, and is removed only by one that succeeds.
    Fill(dir / "dst", {{"Backup.DB", "table:Old"}, {"Backup.PX", "old PX"}, {"Backup.MB", "old"}});
    // Made for all the cases though just one copies onto it. It has to exist before the snapshot
    // below, which records it as "<folder>".
    fs::create_directories(dir / "dst" / "Folder.DB");
    const Entries before = Contents(dir / "dst");
    EXPECT_EQ(
        ErrorText([&] { gamedb::CopyTable(dir / "src" / c.from, dir / "dst" / c.to, "Magic.DB"); }),
        "Magic.DB: cannot copy the table: " + c.reason() + "; nothing was changed");
    EXPECT_EQ(Contents(dir / "dst"), before);
    // The source may gain its lock file, since reading it takes the lock, but no other hidden
    // file.
    for (const auto& [name, text] : Contents(dir / "src")) {
      EXPECT_TRUE(name[0] != '.' || name == ".Magic.DB.lock")
          << name << " left in the source's folder";
    }
  }
}

// A medium that takes no new file, or fills up while the copies are written. Needs a tmpfs
// mounted, so root; skipped elsewhere.
TEST_F(TableFilesTest, CopyTableToAFullOrReadOnlyMediumLeavesTheTargetAsItWas) {
  // The 300 KiB memo file cannot fit on a medium of 64 KiB. The failure thus comes after the
  // table's copy has been written, and that copy has to be removed again.
  Fill(dir / "src", {{"Magic.DB", "table:Magic"},
                     {"Magic.MB", std::string(300 * 1024, 'm')},
                     {"Magic.PX", "new PX"}});
  struct Case {
    const char* name;
    const char* size;
    bool readOnly;
    std::string reason;  // with "<target>" for the medium's folder
  };
  for (const Case& c : {
           Case{"read-only", "1m", true,
                "cannot create a file beside <target>/Backup.DB: Read-only file system"},
           // The table's copy fits; its memo file's does not.
           Case{"full", "64k", false,
                "cannot write the copy of <target>/Backup.MB: No space left on device"},
       }) {
    SCOPED_TRACE(c.name);
    const fs::path medium = dir / c.name;
    ScratchMount disk(medium, c.size);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
    // The old set must be in place before the medium turns read-only. Backup.X03 would be stale
    // after a copy, so finding it afterwards shows that stale files are not removed ahead of a
    // successful one.
    Fill(medium, {{"Backup.DB", "table:Old"}, {"Backup.PX", "old PX"}, {"Backup.X03", "old"}});
    if (c.readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    const Entries before = Contents(medium);
    std::string reason = c.reason;
    // 8 is the length of "<target>". Each reason contains it; find would otherwise return npos and
    // replace would throw.
    reason.replace(reason.find("<target>"), 8, medium.string());
    EXPECT_EQ(ErrorText([&] {
                gamedb::CopyTable(dir / "src" / "Magic.DB", medium / "Backup.DB", "Backup.DB");
              }),
              "Backup.DB: cannot copy the table: " + reason + "; nothing was changed");
    EXPECT_EQ(Contents(medium), before);
  }
}

TEST_F(TableFilesTest, CopyTableWaitsForAWriterOfEitherTable) {
  for (const char* held : {"src/.Magic.DB.lock", "dst/.Backup.DB.lock"}) {
    SCOPED_TRACE(held);
    fs::remove_all(dir / "src");
    fs::remove_all(dir / "dst");
    Fill(dir / "src", {{"Magic.DB", "table:Magic"}, {"Magic.PX", "new PX"}});
    Fill(dir / "dst", {{"Backup.DB", "table:Old"}, {"Backup.PX", "old PX"}});
    LockHolder holder(dir / held, 400ms);
    ASSERT_TRUE(holder.Holds());
    const auto started = std::chrono::steady_clock::now();
    gamedb::CopyTable(dir / "src" / "Magic.DB", dir / "dst" / "Backup.DB", "Backup.DB");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    holder.Wait();
    EXPECT_EQ(Contents(dir / "dst"), (Entries{{"Backup.DB", TableText("Magic")},
                                              {"Backup.PX", "new PX"},
                                              {".Backup.DB.lock", ""}}));
  }
}

// The index of a keyed table whose records fill less than a block, made by hand from the
// table: a header describing the key (MagID, a short), then one block with one record that
// names table block 1 by its first key and holds its count of records.
void ExpectIndexOfOneBlock(const std::vector<uint8_t>& table, const std::vector<uint8_t>& index) {
  const auto u16 = [](const std::vector<uint8_t>& b, size_t at) {
    return int(b.at(at) | b.at(at + 1) << 8);
  };
  ASSERT_EQ(index.size(), kPxHeaderSize + size_t(table.at(5)) * 1024);
  EXPECT_EQ(u16(index, 0x00), 2 + 6);  // an index record: the key, then three shorts
  EXPECT_EQ(u16(index, 0x02), int(kPxHeaderSize));
  EXPECT_EQ(index[0x04], 1);  // an index's file type
  EXPECT_EQ(index[0x05], table[5]);
  EXPECT_EQ(u16(index, 0x06), 1);  // index records
  EXPECT_EQ(u16(index, 0x08), 0);
  EXPECT_EQ(u16(index, 0x0C), 1);  // blocks
  EXPECT_EQ(u16(index, 0x1E), 1);  // the root
  EXPECT_EQ(index[0x20], 1);       // levels
  EXPECT_EQ(u16(index, 0x21), 1);  // key fields
  EXPECT_EQ(index[0x58], kPxShort);
  EXPECT_EQ(index[0x59], 2);
  const int records = u16(table, kPxRecordCount);
  ASSERT_GT(records, 1);
  const size_t firstRecord = kPxHeaderSize + 6;
  // Shorts in index records as in table records: big-endian, the sign bit flipped.
  std::vector<uint8_t> block(6, 0);  // no block after it or before it; one record
  block.insert(block.end(), {table.at(firstRecord), table.at(firstRecord + 1), 0x80, 1,
                             uint8_t(0x80 | records >> 8), uint8_t(records), 0x80, 0});
  EXPECT_EQ(std::vector<uint8_t>(index.begin() + long(kPxHeaderSize),
                                 index.begin() + long(kPxHeaderSize + block.size())),
            block);
}

}  // namespace

// A backup brings what its table cannot be without, or it does not replace the table.
TEST_F(TableFilesTest, ARestoreNeedsTheFilesTheTableCannotBeWithout) {
  PxTable memo = MagicTable();
  memo.fields.push_back({"Notes", kPxMemo, 10});
  memo.records = {};
  WriteParadox(dir / "memo.DB", memo);
  PxTable keyed = MagicTable();
  keyed.fileType = 0;
  WriteParadox(dir / "keyed.DB", keyed);
  const fs::path none = dir / "nothing" / "Magic.DB";  // no table to compare with
  EXPECT_NE(gamedb::RestoreRefusal(dir / "memo.DB", none).Text().find("no memo file"),
            std::string::npos);
  WriteFile(dir / "memo.MB", {1, 2, 3});
  EXPECT_TRUE(gamedb::RestoreRefusal(dir / "memo.DB", none).empty());
  // A keyed table's index is rebuilt from the restored records, with or without one beside
  // the backup.
  EXPECT_TRUE(gamedb::RestoreRefusal(dir / "keyed.DB", none).empty());
  fs::create_directories(dir / "server");
  for (const bool withIndex : {false, true}) {
    if (withIndex) WriteFile(dir / "keyed.PX", {1, 2, 3});
    gamedb::RestoreTable(dir / "keyed.DB", dir / "server" / "Magic.DB", "Magic.DB");
    ExpectIndexOfOneBlock(ReadFile(dir / "server" / "Magic.DB"),
                          ReadFile(dir / "server" / "Magic.PX"));
  }
}
