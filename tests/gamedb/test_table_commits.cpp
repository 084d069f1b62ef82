// A table's files are changed as one: killed anywhere, a write or a restore leaves the old set
// or, once the next reader has finished it, the new one, with nothing beside it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CutOff.h"
#include "LibraryBuilder.h"
#include "ParadoxSamples.h"
#include "ParadoxTable.h"
#include "TableRestore.h"
#include "TableWriter.h"

namespace fs = std::filesystem;
using fixtures::ReadFile;

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

class TableCommitTest : public ParadoxSampleTest {
 protected:
  static Files FilesIn(const fs::path& folder) {
    Files files;
    for (const auto& e : fs::directory_iterator(folder)) {
      files[e.path().filename().string()] = ReadFile(e.path());
    }
    return files;
  }
  // The files a user sees, without the hidden ones a writer keeps beside them.
  static Files Visible(Files files) {
    std::erase_if(files, [](const auto& f) { return f.first.starts_with("."); });
    return files;
  }
  static void Put(const fs::path& folder, const Files& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) fixtures::WriteFile(folder / name, bytes);
  }
};

}  // namespace

// A keyed table whose index is spelled in another letter case, as tables copied from Windows
// servers often are; and one with a memo file and a secondary index, all of whose indexes
// change with it.
TEST_F(TableCommitTest, AWriteOfATableAndItsIndexesCutOffAnywhereEndsNew) {
  struct Case {
    std::string table;
    std::map<std::string, std::string> files;  // name here: the sample's
    size_t records, erased, points;            // the marker, a step a changed file, the end
  };
  for (const Case& c :
       {Case{"ORDERS.DB", {{"ORDERS.DB", "ORDERS.DB"}, {"orders.px", "ORDERS.PX"}}, 224, 99, 4},
        Case{"CUSTOMER.DB",
             {{"CUSTOMER.DB", "CUSTOMER.DB"},
              {"CUSTOMER.MB", "CUSTOMER.MB"},
              {"Customer.PX", "CUSTOMER.PX"},
              {"customer.x06", "CUSTOMER.X06"},
              {"CUSTOMER.Y06", "CUSTOMER.Y06"}},
             20,
             3,
             6}}) {
    SCOPED_TRACE(c.table);
    const fs::path server = dir / "server";
    Files old;
    for (const auto& [name, sample] : c.files) old[name] = ReadFile(Samples() / "db" / sample);
    const auto change = [&] {
      const gamedb::ParadoxTable table(server / c.table);
      std::vector<std::vector<gamedb::Value>> records = table.Records();
      records.erase(records.begin(), records.begin() + long(c.erased));
      gamedb::WriteTable(table, records);
    };
    Put(server, old);
    change();
    Files expected = FilesIn(server);
    for (const auto& [name, bytes] : Visible(old)) {
      if (name.ends_with(".MB")) continue;  // memos are not written
      ASSERT_NE(expected.at(name), bytes) << name;
    }
    ASSERT_EQ(gamedb::ParadoxTable(server / c.table).Records().size(), c.records - c.erased);

    const size_t points = CutOffAtEveryPoint(
        [&] { Put(server, old); }, change,
        [&](size_t point) {
          SCOPED_TRACE(point);
          EXPECT_EQ(gamedb::ParadoxTable(server / c.table).Records().size(), c.records - c.erased);
          EXPECT_EQ(FilesIn(server), expected);
        });
    EXPECT_EQ(points, c.points);

    // What a kill leaves beside the table goes with the next change.
    KillAtMoments(
        [&] { Put(server, old); }, change,
        [&](int run) {
          SCOPED_TRACE(run);
          const size_t records = gamedb::ParadoxTable(server / c.table).Records().size();
          EXPECT_EQ(Visible(FilesIn(server)), Visible(records == c.records ? old : expected))
              << records;
          if (records == c.records) change();
          EXPECT_EQ(FilesIn(server), expected);
        });
  }
}

// The table, its memo, index and secondary index, and the removal of a secondary index the
// backup has none of: one change.
TEST_F(TableCommitTest, ARestoreCutOffAnywhereEndsWithTheWholeBackup) {
  const fs::path server = dir / "server", backup = dir / "backup";
  Files copy;
  for (const char* ext : {"DB", "MB", "PX", "X06", "Y06"}) {
    copy[std::string("CUSTOMER.") + ext] =
        ReadFile(Samples() / "db" / ("CUSTOMER." + std::string(ext)));
  }
  Put(backup, copy);
  const Files old{{"CUSTOMER.DB", ReadFile(Samples() / "db" / "ORDERS.DB")},
                  {"customer.px", ReadFile(Samples() / "db" / "ORDERS.PX")},
                  {"CUSTOMER.X03", {1, 2, 3}}};
  const auto change = [&] {
    gamedb::RestoreTable(backup / "CUSTOMER.DB", server / "CUSTOMER.DB", "CUSTOMER.DB");
  };
  // The index in the server's own spelling, made anew from the records: the engine's own.
  Files restored = copy;
  restored["customer.px"] = restored.at("CUSTOMER.PX");
  restored.erase("CUSTOMER.PX");
  restored[".CUSTOMER.DB.lock"] = {};
  const auto expectRestored = [&] {
    gamedb::ParadoxTable(server / "CUSTOMER.DB");  // the reader finishes the change
    EXPECT_EQ(FilesIn(server), restored);
  };
  Put(server, old);
  change();
  expectRestored();

  const size_t points = CutOffAtEveryPoint([&] { Put(server, old); }, change,
                                           [&](size_t point) {
                                             SCOPED_TRACE(point);
                                             expectRestored();
                                           });
  EXPECT_EQ(points, 8u);  // the marker, five files put, one removed, the end

  KillAtMoments([&] { Put(server, old); }, change,
                [&](int run) {
                  SCOPED_TRACE(run);
                  // A reader first finishes a change cut off after its marker.
                  gamedb::ParadoxTable(server / "CUSTOMER.DB");
                  if (Visible(FilesIn(server)) != Visible(restored)) {
                    EXPECT_EQ(Visible(FilesIn(server)), old);
                    change();  // what a kill left beside the table goes with the next restore
                  }
                  expectRestored();
                });
}
