// Two programs on one table: a write never silently undoes another program's change, waits
// for a writer that holds the table, and a writer killed at any moment leaves the old table
// or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "ErrorText.h"
#include "LibraryBuilder.h"
#include "LockHolder.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "TableLock.h"
#include "TableWriter.h"
#include "TempDir.h"

using namespace fixtures;
using gamedb::ParadoxTable;
using gamedb::Value;
using Records = std::vector<std::vector<Value>>;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

Records Renamed(Records records, const std::string& name) {
  records[0][1] = {.null = false, .text = name};
  return records;
}

std::set<std::string> FolderNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

const std::string kChanged =
    "Magic.DB: was changed by another program since it was read; nothing was written. Read "
    "the table again and make the change there.";

TEST_F(TempDirTest, AWriteOverAnotherProgramsChangeIsRefused) {
  const fs::path path = dir / "Magic.DB";
  struct Case {
    const char* name;
    // What the other program does to the table after both have read it.
    std::function<void(const ParadoxTable& other)> change;
  };
  const std::vector<Case> cases = {
      {"replaced by another writer",
       [](const ParadoxTable& other) {
         gamedb::WriteTable(other, Renamed(other.Records(), "other"));
       }},
      {"saved in place at another size",
       [&](const ParadoxTable&) {
         PxTable bigger = MagicTable();
         bigger.blockKiB = 4;
         WriteFile(path, ParadoxBytes(bigger));
       }},
      // Same inode and size: only the modification time tells. The pause outlasts the
      // coarse clock the file system stamps times from.
      {"written over in place at the same size",
       [&](const ParadoxTable&) {
         std::this_thread::sleep_for(20ms);
         std::vector<uint8_t> bytes = ReadFile(path);
         bytes.back() ^= 1;
         std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
             .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteParadox(path, MagicTable());
    const ParadoxTable mine(path);
    const ParadoxTable other(path);
    c.change(other);
    const std::vector<uint8_t> theirs = ReadFile(path);
    EXPECT_EQ(ErrorText([&] { gamedb::WriteTable(mine, Renamed(mine.Records(), "mine")); }),
              kChanged);
    EXPECT_EQ(ReadFile(path), theirs);
    // Read again, the change is made over the other program's.
    const ParadoxTable again(path);
    gamedb::WriteTable(again, Renamed(again.Records(), "mine"));
    EXPECT_EQ(ParadoxTable(path).Records(), Renamed(again.Records(), "mine"));
  }
}

TEST_F(TempDirTest, AWriteWaitsForTheProgramHoldingTheTable) {
  WriteParadox(dir / "Magic.DB", MagicTable());
  fs::create_symlink("Magic.DB", dir / "link.DB");
  // The holder locks the table's own file; the writer comes through the link.
  const ParadoxTable table(dir / "link.DB");
  LockHolder holder(dir / ".Magic.DB.lock", 400ms);
  ASSERT_TRUE(holder.Holds());
  const auto started = std::chrono::steady_clock::now();
  gamedb::WriteTable(table, Renamed(table.Records(), "waited"));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  holder.Wait();
  EXPECT_EQ(ParadoxTable(dir / "Magic.DB").Records(), Renamed(table.Records(), "waited"));
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Magic.DB", ".Magic.DB.lock", "link.DB"}));
}

TEST_F(TempDirTest, AWriterGivesUpOnATableHeldTooLong) {
  WriteParadox(dir / "Magic.DB", MagicTable());
  LockHolder holder(dir / ".Magic.DB.lock", 60s);
  ASSERT_TRUE(holder.Holds());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorText([&] { gamedb::TableLock::Acquire(dir / "Magic.DB", "Magic.DB", 200ms); }),
            "Magic.DB: is being changed by another program; nothing was written. Try again "
            "when that change has finished.");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
}

// A table of 5000 records of about 750 bytes, near 4 MB, so that its rewrite takes long
// enough to be killed in the middle.
PxTable WideTable() {
  PxTable t;
  t.tableName = "Wide";
  t.blockKiB = 4;
  t.fields = {{"Idx", kPxLong, 4},
              {"Name", kPxAlpha, 250},
              {"Note", kPxAlpha, 250},
              {"More", kPxAlpha, 250}};
  for (int i = 0; i < 5000; ++i) {
    const std::string text(240, char('a' + i % 20));
    t.records.push_back({PxLong(i), PxAlpha(text), PxAlpha(text), PxAlpha(text)});
  }
  return t;
}

// The whole file in one read: the kill test compares megabytes a dozen times, also in the
// sanitizer build.
std::vector<uint8_t> Contents(const fs::path& path) {
  std::vector<uint8_t> bytes(fs::file_size(path));
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

bool IsDeadWritersFile(const std::string& name) {
  return name.rfind(".Wide.DB.writing-", 0) == 0;
}

TEST_F(TempDirTest, AWriterKilledAtAnyMomentLeavesTheOldTableOrTheNew) {
  const fs::path path = dir / "Wide.DB";
  const fs::path pristine = dir / "pristine";
  WriteParadox(pristine, WideTable());
  // Every record changes, so a new table cut short anywhere differs from both.
  Records newRecords = ParadoxTable(pristine).Records();
  for (auto& record : newRecords) record[0].integer += 100000;
  const std::vector<uint8_t> before = Contents(pristine);
  auto rewrite = [&] {
    const ParadoxTable table(path);
    gamedb::WriteTable(table, newRecords);
  };

  // Timed as the killed children run it: forked, from a process that has just copied the
  // table.
  auto inChild = [&] {
    fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
    const pid_t child = ::fork();
    if (child == 0) {
      rewrite();
      _exit(0);
    }
    return child;
  };
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(inChild(), &status, 0);
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(status, 0);
  const std::vector<uint8_t> after = Contents(path);
  ASSERT_NE(after, before);

  const int runs = 12;
  int sawBefore = 0, sawAfter = 0, leftovers = 0;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = inChild();
    // From at once to twice the time a whole rewrite took.
    std::this_thread::sleep_for(duration * 2 * run / (runs - 1));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::vector<uint8_t> seen = Contents(path);
    ASSERT_TRUE(seen == before || seen == after) << "run " << run;
    sawBefore += seen == before;
    sawAfter += seen == after;
    for (const std::string& name : FolderNames(dir)) leftovers += IsDeadWritersFile(name);
  }
  EXPECT_GT(sawBefore, 0) << "the kills all came too late";
  EXPECT_GT(sawAfter, 0) << "the kills all came too early";
  // The next writer removes what killed writers left; a kill leaves such a file only when
  // it lands while the new file is written, so one is left here for certain too.
  WriteFile(dir / ".Wide.DB.writing-0123456789ab", {1, 2, 3});
  const ParadoxTable table(path);
  gamedb::WriteTable(table, table.Records());
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Wide.DB", ".Wide.DB.lock", "pristine"}));
  RecordProperty("rewrite_ms",
                 int(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
  RecordProperty("old_tables_seen", sawBefore);
  RecordProperty("dead_writers_files_seen", leftovers);
}

}  // namespace
