/*
 * Tests the text form of a commit marker and the change of several files that it records. The
 * marker tests need no files: they turn steps into text and back, refuse damaged text and read
 * older layouts. The folder tests share a fixture that lays out old files, commits a fixed change
 * over them and checks the exact result. The cut-off test reuses the same three pieces at each
 * interruption point, and the last test hands recovery markers it must refuse.
 */
#include "Commit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CutOff.h"
#include "LibraryBuilder.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using filesafe::CommitStep;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

std::optional<std::vector<CommitStep>> Parse(const std::string& text) {
  return filesafe::ParseCommitMarker(Bytes(text));
}

// A set, so the order in which the folder is listed does not matter; hidden names are included,
// which lets a comparison catch leftovers.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

std::string Text(const fs::path& file) {
  const std::vector<uint8_t> b = fixtures::ReadFile(file);
  return {b.begin(), b.end()};
}

void Write(const fs::path& file, const std::string& text) {
  fixtures::WriteFile(file, Bytes(text));
}

}  // namespace

TEST(CommitMarker, ReadsBackWhatItWrites) {
  // Two puts, whose made and kept names are equal, a removal, which has an empty made name and
  // made-id 0, and names holding a backslash and newlines, which would break a format of one field
  // a line if written raw.
  const std::vector<CommitStep> steps{
      {".Magic.DB.writing-1", "Magic.DB", ".Magic.DB.writing-1", 12, 7},
      {".magic.px.writing-2", "magic.px", ".magic.px.writing-2", 13, 0},
      {"", "../dst/Magic X02", "../dst/.Magic X02.removed-3", 0, 9},
      {"new\\line\nname", "odd\nname", "new\\line\nname", 1, 2}};
  EXPECT_EQ(filesafe::ParseCommitMarker(Bytes(filesafe::CommitMarkerText(steps))), steps);
}

TEST(CommitMarker, RefusesWhatIsNotAWholeMarker) {
  const std::string whole = filesafe::CommitMarkerText({{"n", "t", "n", 5, 6}});
  // Shows that the uncut text parses, so the cut copies below fail because of the cut.
  ASSERT_TRUE(Parse(whole));
  // Among the handwritten texts, one ends with a count of 2 after a single step, one has an id
  // that is not a number, one lacks old-id, one has an empty made name and one has the unknown
  // escape \q.
  for (const std::string& text : {
           whole.substr(0, whole.size() - 1),   // cut before its last newline
           whole.substr(0, whole.find("end")),  // no end
           std::string("commit 1\nend 0\n"),    // no step
           std::string("commit 1\nput\nmade n\nmade-id 5\ntarget t\nold-id 6\nend 2\n"),
           std::string("commit 1\nput\nmade n\nmade-id x\ntarget t\nold-id 6\nend 1\n"),
           std::string("commit 1\nput\nmade n\nmade-id 5\ntarget t\nend 1\n"),
           std::string("commit 1\nput\nmade \nmade-id 5\ntarget t\nold-id 6\nend 1\n"),
           std::string("commit 1\nput\nmade n\\q\nmade-id 5\ntarget t\nold-id 6\nend 1\n"),
           std::string("commit 1\nmove\ntarget t\nkept k\nold-id 6\nend 1\n"),
           whole + "more\n",  // after its end
           std::string(""),
           std::string("lone name\n"),  // an earlier writer's pair, cut in half
       }) {
    EXPECT_FALSE(Parse(text)) << text;
  }
}

// Markers that writers before this one left: pairs of names, with the new file's identity
// where the writer named it.
TEST(CommitMarker, ReadsTheMarkersOfEarlierWriters) {
  // Each pair gives the made name, then the target. The inode line fills the made id, the kept
  // name repeats the made one, and the old id is 0.
  EXPECT_EQ(Parse("lib.wil.rewrite-data-1\nlib.wil\ninode 5\nlib.wil.rewrite-index-2\nlib.WIX\n"
                  "inode 6\n"),
            (std::vector<CommitStep>{
                {"lib.wil.rewrite-data-1", "lib.wil", "lib.wil.rewrite-data-1", 5, 0},
                {"lib.wil.rewrite-index-2", "lib.WIX", "lib.wil.rewrite-index-2", 6, 0}}));
  // Without inode lines both ids read as 0, and the pairs still parse.
  EXPECT_EQ(Parse(".M.DB.writing-1\nM.DB\n.M.PX.writing-2\nM.PX\n"),
            (std::vector<CommitStep>{{".M.DB.writing-1", "M.DB", ".M.DB.writing-1", 0, 0},
                                     {".M.PX.writing-2", "M.PX", ".M.PX.writing-2", 0, 0}}));
}

class CommitFilesTest : public TempDirTest {
 protected:
  // Lies in the folder under test, so a marker left behind makes ExpectNew fail.
  fs::path marker() const { return dir / ".set.commit"; }
  // Empties the folder first, because the cut-off test calls this again after earlier rounds have
  // left their files there.
  void Old() {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Write(dir / "a", "old a");
    Write(dir / "b", "old b");
    Write(dir / "gone", "old gone");
  }
  // a and b replaced, c made, gone removed.
  void Change() {
    filesafe::Commit commit(marker());
    for (const char* name : {"a", "b", "c"}) {
      Write(dir / (std::string(".") + name + ".new"), std::string("new ") + name);
      commit.Put(dir / (std::string(".") + name + ".new"), dir / name);
    }
    commit.Remove(dir / "gone");
    // Removing a file that does not exist must be accepted and must leave no trace in the result.
    commit.Remove(dir / "never there");
    commit.Run();
  }
  void ExpectNew() {
    // Compares the whole folder, so a leftover marker, ".a.new" or set-aside old file fails as
    // surely as a missing c.
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Text(dir / "a") + Text(dir / "b") + Text(dir / "c"), "new anew bnew c");
  }
  // Tells recovery which targets belong to the set. It includes "gone" and "c", since a marker
  // also names files that are removed or newly made.
  static bool Ours(const std::string& name) {
    return name == "a" || name == "b" || name == "c" || name == "gone";
  }
};

TEST_F(CommitFilesTest, PutsEveryFileInPlaceAndLeavesNothingBeside) {
  Old();
  Change();
  ExpectNew();
  // Nothing is pending, so nothing is done again.
  filesafe::RecoverCommit(marker(), Ours);
  ExpectNew();
}

#ifndef _WIN32
TEST_F(CommitFilesTest, ACommitCutOffAnywhereIsFinishedByTheNextHolder) {
  const size_t points = CutOffAtEveryPoint([&] { Old(); }, [&] { Change(); },
                                           [&](size_t point) {
                                             // Names the cut-off point in a failure, as the same
                                             // checks run for each one.
                                             SCOPED_TRACE(point);
                                             filesafe::RecoverCommit(marker(), Ours);
                                             // The new state is the one accepted result: recovery
                                             // has to carry the change forward, not return to the
                                             // old files.
                                             ExpectNew();
                                           });
  // The marker, four steps (one removal had nothing to remove) and the end.
  EXPECT_EQ(points, 6u);
}
#endif

TEST_F(CommitFilesTest, AMarkerThatNamesOtherFilesMovesNothingAndStays) {
  Old();
  // The new file really exists, so a move that was let through would succeed and show up in the
  // texts below.
  Write(dir / ".a.new", "new a");
  Write(dir / "notes", "someone's");
  // "../a" ends in a name that Ours accepts, so it is the folder part that must get it refused. In
  // the last case the first step would keep the old a as "b", which the second step then replaces.
  for (const std::vector<CommitStep>& steps : {
           std::vector<CommitStep>{{".a.new", "notes", ".a.new", 0, 0}},  // not a file of the set
           std::vector<CommitStep>{{".a.new", "../a", ".a.new", 0, 0}},   // outside the folder
           std::vector<CommitStep>{{"", "a", "sub/k", 0, 0}},  // kept away from its target
           // kept under the name of another target
           std::vector<CommitStep>{{"", "a", "b", 0, 0}, {".a.new", "b", ".a.new", 0, 0}},
       }) {
    Write(marker(), filesafe::CommitMarkerText(steps));
    EXPECT_THROW(filesafe::RecoverCommit(marker(), Ours), std::runtime_error);
    // Reads "old a", "someone's" and "new a" run together: both targets and the new file are
    // untouched.
    EXPECT_EQ(Text(dir / "a") + Text(dir / "notes") + Text(dir / ".a.new"), "old asomeone'snew a");
    EXPECT_TRUE(fs::exists(marker()));
  }
  // A marker that breaks off inside its first step is an error, unlike an absent one, which
  // recovery passes over quietly.
  Write(marker(), "commit 1\nput\n");
  EXPECT_THROW(filesafe::RecoverCommit(marker(), Ours), std::runtime_error);
  EXPECT_TRUE(fs::exists(marker()));
}
