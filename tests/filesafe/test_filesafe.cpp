// The file-safety layer as every platform must give it: these run on Linux and, cross-built,
// on Windows (under Wine here), so they use nothing but the layer and the standard library.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FileStream.h"
#include "Helpers.h"
#include "Lock.h"
#include "PathText.h"
#include "Replace.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using filesafe::TargetLock;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
  const std::vector<uint8_t> bytes = filesafe::ReadWholeFile(file);
  return {bytes.begin(), bytes.end()};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(filesafe::PathText(entry.path().filename()));
  }
  return names;
}

using FileSafetyTest = TempDirTest;

// Names in Chinese, as the game's folders have them, next to plain ones.
const char* const kNames[] = {"lib.wil", "\xE6\x80\xAA\xE7\x89\xA9.DB"};  // 怪物.DB

TEST_F(FileSafetyTest, ASecondWriterIsRefusedUntilTheFirstEnds) {
  for (const char* name : kNames) {
    const fs::path target = dir / filesafe::PathFromText(name);
    Write(target, "old");
    std::error_code why;
    TargetLock first;
    ASSERT_EQ(TargetLock::Take(target, 0ms, first, why), TargetLock::Outcome::Held)
        << why.message();
    TargetLock second;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TargetLock::Take(target, 100ms, second, why), TargetLock::Outcome::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms) << "gave up without waiting";
    // The file itself, locked as a writer that can lock nothing else does, still reads.
    ASSERT_EQ(first.AlsoLock(target, why), TargetLock::Outcome::Held) << why.message();
    EXPECT_EQ(second.AlsoLock(target, why), TargetLock::Outcome::Busy);
    EXPECT_EQ(Read(target), "old");

    first = TargetLock();
    EXPECT_EQ(TargetLock::Take(target, 0ms, second, why), TargetLock::Outcome::Held);
    EXPECT_EQ(Names(dir).count("." + std::string(name) + ".lock"), 1u) << "no hidden lock file";
  }
}

TEST_F(FileSafetyTest, ALockInAMissingFolderNamesTheFolderAsMissing) {
  TargetLock lock;
  std::error_code why;
  EXPECT_EQ(TargetLock::Take(dir / "missing" / "lib.wil", 0ms, lock, why),
            TargetLock::Outcome::Failed);
  EXPECT_TRUE(filesafe::sys::IsMissing(why)) << why.message();
}

TEST_F(FileSafetyTest, ARewriteIsPutInPlaceWholeAndLeavesNothingBeside) {
  for (const char* name : kNames) {
    const fs::path target = dir / filesafe::PathFromText(name);
    Write(target, "old contents, longer than the new");
    filesafe::ReplaceFileContents(target, Bytes("new"));
    EXPECT_EQ(Read(target), "new");
  }
  filesafe::ReplaceFileContents(dir / "made.bmp", Bytes("made"));
  EXPECT_EQ(Read(dir / "made.bmp"), "made");
  EXPECT_EQ(Names(dir), (std::set<std::string>{kNames[0], kNames[1], "made.bmp"}));
}

// POSIX systems and Windows 10's NTFS replace a file that a reader holds open; elsewhere
// (older Windows, Wine) the replacement is refused after a while, saying why, and the file
// stays whole.
TEST_F(FileSafetyTest, AFileHeldOpenIsReplacedOrRefusedWhole) {
  const fs::path target = dir / "lib.wil";
  Write(target, "old contents");
  filesafe::FileStream reader =
      filesafe::FileStream::Open(target, filesafe::FileStream::Mode::ReadOnly);
  try {
    filesafe::ReplaceFileContents(target, Bytes("new"));
    EXPECT_EQ(Read(target), "new");
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("open in another program"), std::string::npos)
        << e.what();
    EXPECT_EQ(Read(target), "old contents");
  }
  char first = 0;
  EXPECT_EQ(reader.ReadAt(0, &first, 1), 1u) << "the reader lost its file";
  EXPECT_EQ(Names(dir), (std::set<std::string>{"lib.wil"}));
}

TEST_F(FileSafetyTest, ABatchPutsItsFilesInPlaceOnlyWhenFlushed) {
  std::vector<fs::path> files;
  for (const char* name : {"000000.bmp", "000001.bmp", "\xE5\x9B\xBE.bmp"}) {  // 图.bmp
    files.push_back(dir / filesafe::PathFromText(name));
    Write(files.back(), "old");
  }
  filesafe::ReplaceBatch batch;
  for (const fs::path& f : files) batch.Add(f, Bytes("new " + filesafe::PathText(f.filename())));
  for (const fs::path& f : files) EXPECT_EQ(Read(f), "old");
  const std::vector<filesafe::Message> outcome = batch.Flush();
  EXPECT_EQ(outcome.size(), files.size());
  for (const filesafe::Message& m : outcome) EXPECT_TRUE(m.empty()) << m;
  for (const fs::path& f : files) EXPECT_EQ(Read(f), "new " + filesafe::PathText(f.filename()));
  EXPECT_EQ(Names(dir).size(), files.size());
}

TEST_F(FileSafetyTest, AFileThatMayNotBeWrittenIsRefusedAndKept) {
  const fs::path target = dir / "locked.wil";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::error_code probe;
  const filesafe::sys::Native open =
      filesafe::sys::OpenExisting(target, filesafe::sys::Access::Write, probe);
  if (open != filesafe::sys::kNone) {
    filesafe::sys::Close(open, probe);
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "this user may write any file (an administrator): the refusal is tested as an "
                    "ordinary user elsewhere";
  }
  try {
    filesafe::ReplaceFileContents(target, Bytes("new"));
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file \"" +
                                                  filesafe::PathText(target) + "\"."))
        << e.what();
  }
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"locked.wil"}));
}

TEST_F(FileSafetyTest, AStampTellsAChangedOrReplacedFile) {
  const fs::path target = dir / "Magic.DB";
  Write(target, "old");
  const std::optional<filesafe::FileStamp> read = filesafe::StampOf(target);
  ASSERT_TRUE(read);
  EXPECT_EQ(filesafe::StampOf(target), read);
  filesafe::ReplaceFileContents(target, Bytes("new"));  // same size, another file
  const std::optional<filesafe::FileStamp> replaced = filesafe::StampOf(target);
  ASSERT_TRUE(replaced);
  EXPECT_NE(*replaced, *read);
  EXPECT_FALSE(replaced->SameFile(*read));
  EXPECT_FALSE(filesafe::StampOf(dir / "missing.DB"));
}

}  // namespace

// The threads kept for a batch's waits: each run calls every step once, however many steps
// there are beside the helpers, and the helpers serve run after run.
TEST(Helpers, EachRunCallsEveryStepOnce) {
  filesafe::Helpers helpers(5);
  for (const size_t count : {0u, 1u, 3u, 6u, 64u, 1000u}) {
    std::vector<std::atomic<int>> calls(count);
    helpers.Run(count, [&](size_t i) {
      // Some steps wait, as on the disk, so that the others end first.
      if (i % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++calls[i];
    });
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(calls[i].load(), 1) << i << " of " << count;
  }
}

// One Run at a time: a second one, from a step of the first or from another thread while the
// first runs, is refused before it touches the first, which still calls each step once.
TEST(Helpers, ASecondRunWhileOneRunsIsRefused) {
  // No helpers, so that every step of the first Run is on its calling thread: a second Run that
  // is let through then neither waits nor deadlocks, and only its missing refusal shows.
  filesafe::Helpers helpers(0);
  const struct {
    const char* name;
    std::function<void(const std::function<void()>&)> call;
  } ways[] = {
      {"from a step", [](const std::function<void()>& second) { second(); }},
      {"from another thread",
       [](const std::function<void()>& second) { std::thread(second).join(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<int> calls(3);
    bool refused = false;
    helpers.Run(calls.size(), [&](size_t i) {
      ++calls[i];
      if (i != 1) return;
      way.call([&] {
        try {
          helpers.Run(1, [](size_t) { ADD_FAILURE() << "a step of the refused Run ran"; });
        } catch (const std::logic_error&) {
          refused = true;
        }
      });
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(calls, std::vector<int>(3, 1));
  }
  std::vector<int> calls(4);
  helpers.Run(calls.size(), [&](size_t i) { ++calls[i]; });
  EXPECT_EQ(calls, std::vector<int>(4, 1)) << "the next Run is served as before";
}
