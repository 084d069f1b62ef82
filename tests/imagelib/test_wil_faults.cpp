// A library must survive a process killed in the middle of a change and a disk that fills
// up: afterwards it opens, and every entry reads as before or as after the change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "CutOff.h"
#include "EntryPicture.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "ScratchMount.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

// The change under test: a replacement that grows entry 0, then an append.
void Change(const fs::path& lib) {
  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  wil.ReplacePicture(0, ShadedPicture(300, 300, 40));
  wil.AppendPicture(ShadedPicture(20, 20, 90), 5, 6);
}

// One rewrite of a whole range: `count` new 200 x 200 entries inserted before entry 0, or
// entries 0..count-1 replaced by them.
void RangeChange(const fs::path& lib, TRangeKind kind, int count) {
  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  TRangeRewrite change{.kind = kind, .start = 0, .end = count - 1, .count = count};
  change.entry = [&](int k) {
    return TNewEntry{
        PrepareEntryPicture(ShadedPicture(200, 200, uint8_t(k)), wpf8Bit, wil.PaletteTable()),
        int16_t(k), 7};
  };
  wil.RewriteRange(change);
}

class FaultTest : public TempDirTest {
 protected:
  // A library of about 20 MB in "pristine"; changes run on a copy in "work".
  void SetUp() override {
    TempDirTest::SetUp();
    pristine = dir / "pristine";
    work = dir / "work";
    fs::create_directories(pristine);
    fs::create_directories(work);
    WriteShadedLibrary(pristine / "lib.wil", 300, 256);
    before = Fingerprints(pristine / "lib.wil");
  }
  void Reset() {
    for (const auto& f : fs::directory_iterator(work)) fs::remove(f.path());
    for (const char* name : {"lib.wil", "lib.WIX"}) fs::copy_file(pristine / name, work / name);
  }
  // Runs `change` once whole (returning what it gives), then in children killed at moments
  // from at once to twice the time it took, handing each outcome to `check`.
  std::vector<uint64_t> KillDuring(
      const std::function<void(const fs::path&)>& change,
      const std::function<void(int run, const std::vector<uint64_t>& seen)>& check) {
    Reset();
    const auto started = std::chrono::steady_clock::now();
    change(work / "lib.wil");
    const auto duration = std::chrono::steady_clock::now() - started;
    const auto after = Fingerprints(work / "lib.wil");
    const int runs = 16;
    for (int run = 0; run < runs; ++run) {
      Reset();
      const pid_t child = fork();
      if (child == 0) {
        change(work / "lib.wil");
        _exit(0);
      }
      std::this_thread::sleep_for(duration * 2 * run / runs);
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      check(run, Fingerprints(work / "lib.wil"));
      for (const auto& f : fs::directory_iterator(work)) {
        EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << "run " << run;
      }
    }
    return after;
  }
  fs::path pristine, work;  // in the test's own folder, made by SetUp
  std::vector<uint64_t> before;
};

}  // namespace

TEST_F(FaultTest, AKilledChangeLeavesTheLibraryBeforeOrAfter) {
  std::vector<std::vector<uint64_t>> outcomes;
  const auto after = KillDuring(Change, [&](int, const auto& seen) { outcomes.push_back(seen); });
  ASSERT_EQ(after.size(), before.size() + 1);
  ASSERT_NE(after[0], before[0]);
  int sawBefore = 0, sawAfter = 0, sawBetween = 0;
  for (size_t run = 0; run < outcomes.size(); ++run) {
    const auto& seen = outcomes[run];
    ASSERT_TRUE(seen.size() == before.size() || seen.size() == after.size()) << "run " << run;
    for (size_t i = 0; i < before.size(); ++i) {
      ASSERT_TRUE(seen[i] == before[i] || seen[i] == after[i]) << "run " << run << ", entry " << i;
    }
    if (seen.size() == after.size()) {
      EXPECT_EQ(seen.back(), after.back()) << "run " << run;
    }
    const bool replaced = seen[0] == after[0];
    sawBefore += !replaced;
    sawAfter += replaced && seen.size() == after.size();
    sawBetween += replaced && seen.size() == before.size();
  }
  // The kills landed both before and after the change completed.
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter + sawBetween, 0);
}

TEST_F(FaultTest, AKilledRangeRewriteLeavesTheWholeLibraryBeforeOrAfter) {
  for (const TRangeKind kind :
       {TRangeKind::Insert, TRangeKind::Replace, TRangeKind::Remove, TRangeKind::Repicture}) {
    const bool insert = kind == TRangeKind::Insert;
    SCOPED_TRACE(int(kind));
    int sawBefore = 0, sawAfter = 0;
    std::vector<std::vector<uint64_t>> outcomes;
    const auto after = KillDuring([&](const fs::path& lib) { RangeChange(lib, kind, 40); },
                                  [&](int, const auto& seen) { outcomes.push_back(seen); });
    ASSERT_EQ(after.size(), before.size() + (insert ? 40 : kind == TRangeKind::Remove ? -40 : 0));
    for (size_t run = 0; run < outcomes.size(); ++run) {
      ASSERT_TRUE(outcomes[run] == before || outcomes[run] == after) << "run " << run;
      sawBefore += outcomes[run] == before;
      sawAfter += outcomes[run] == after;
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
  }
}

// Once its marker is in place a rewrite is finished by the next holder of the lock, wherever
// it was cut off; the files of every kind of rewrite take their places in one commit.
TEST_F(FaultTest, ARewriteCutOffAtAnyStepOfItsCommitEndsNew) {
  for (const TRangeKind kind : {TRangeKind::Insert, TRangeKind::Remove}) {
    SCOPED_TRACE(int(kind));
    Reset();
    RangeChange(work / "lib.wil", kind, 40);
    const auto after = Fingerprints(work / "lib.wil");
    const std::vector<uint8_t> data = ReadFile(work / "lib.wil"),
                               index = ReadFile(work / "lib.WIX");
    const size_t points =
        CutOffAtEveryPoint([&] { Reset(); }, [&] { RangeChange(work / "lib.wil", kind, 40); },
                           [&](size_t point) {
                             SCOPED_TRACE(point);
                             EXPECT_EQ(Fingerprints(work / "lib.wil"), after);
                             EXPECT_EQ(ReadFile(work / "lib.wil"), data);
                             EXPECT_EQ(ReadFile(work / "lib.WIX"), index);
                             for (const auto& f : fs::directory_iterator(work)) {
                               EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos);
                             }
                           });
    EXPECT_EQ(points, 4u);  // the marker, the data file, the index, the end
  }
}

TEST_F(FaultTest, AFullDiskLeavesTheLibraryUnchangedAndSaysSo) {
  const fs::path small = dir / "small";
  const ScratchMount disk(small, "2m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();

  const fs::path lib = small / "lib.wil";
  WriteShadedLibrary(lib, 20, 256);  // about 1.3 MB: no room for a second copy
  const auto before = Fingerprints(lib);
  const auto dataBefore = ReadFile(lib), indexBefore = ReadFile(small / "lib.WIX");

  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  try {
    wil.ReplacePicture(0, ShadedPicture(300, 300, 40));
    FAIL() << "a replacement on a full disk reported success";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("No space"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("\"\""), std::string::npos)
        << "names no file: " << e.what();
  }
  EXPECT_EQ(ReadFile(lib), dataBefore);
  EXPECT_EQ(ReadFile(small / "lib.WIX"), indexBefore);
  for (const auto& f : fs::directory_iterator(small)) {
    EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos);
  }

  // An insert of a whole range: refused with the reason, naming the file it could not write
  // (the new entries, written before the tail, fill the disk), nothing left behind.
  try {
    RangeChange(lib, TRangeKind::Insert, 20);
    FAIL() << "an insert on a full disk reported success";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("No space"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("lib.wil.rewrite-data"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(lib), dataBefore);
  EXPECT_EQ(ReadFile(small / "lib.WIX"), indexBefore);

  // A removal and a blanking need a second copy too.
  for (const TRangeKind kind : {TRangeKind::Remove, TRangeKind::Repicture}) {
    EXPECT_THROW(RangeChange(lib, kind, 2), std::runtime_error);
    EXPECT_EQ(ReadFile(lib), dataBefore);
    EXPECT_EQ(ReadFile(small / "lib.WIX"), indexBefore);
  }

  // Fill what is left, then append: refused with the reason, old entries intact.
  {
    std::vector<uint8_t> filler(4096, 0);
    FILE* f = fopen((small / "filler").c_str(), "wb");
    while (fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
    }
    fclose(f);
  }
  EXPECT_FALSE(wil.AppendPictures({ShadedPicture(8, 8, 1), ShadedPicture(200, 200, 90)}, 1, 1));
  EXPECT_NE(wil.LastError().Text().find("No space"), std::string::npos) << wil.LastError();
  EXPECT_EQ(wil.LastError().Text().find("\"\""), std::string::npos)
      << "names no file: " << wil.LastError();
  wil.Close();
  EXPECT_EQ(Fingerprints(lib), before);
}

// A disk that fills up just as the commit marker is written: the change is refused, and
// neither the marker nor its half-written temporary stays behind.
TEST_F(FaultTest, ADiskFullAtTheMarkerLeavesNoMarkerBehind) {
  const fs::path small = dir / "small";
  const ScratchMount disk(small, "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();
  const fs::path lib = small / "lib.wil";
  WriteShadedLibrary(pristine / "m.wil", 8, 64);
  const auto data = ReadFile(pristine / "m.wil"), index = ReadFile(pristine / "m.WIX");
  // Less and less room is left until the new files fit and the marker does not.
  bool reached = false;
  for (size_t filler = 1024 * 1024; filler >= 4096 && !reached; filler -= 4096) {
    for (const auto& f : fs::directory_iterator(small)) fs::remove(f.path());
    WriteFile(lib, data);
    WriteFile(small / "lib.WIX", index);
    WriteFile(small / ".lib.wil.lock", {});
    {
      FILE* f = fopen((small / "filler").c_str(), "wb");
      const std::vector<uint8_t> page(4096, 0);
      for (size_t n = 0; n + 4096 <= filler && fwrite(page.data(), 1, 4096, f) == 4096; n += 4096) {
      }
      fclose(f);
    }
    TWIL wil;
    wil.FileName = lib.string();
    wil.Open();
    TRangeRewrite change;
    change.kind = TRangeKind::Remove;
    change.start = change.end = 0;
    try {
      wil.RewriteRange(change);
      break;  // room for all of it: no smaller filler can fail at the marker
    } catch (const std::exception& e) {
      if (std::string(e.what()).find("rewrite-commit") == std::string::npos) continue;
      reached = true;
    }
    wil.Close();
    EXPECT_EQ(ReadFile(lib), data);
    EXPECT_EQ(ReadFile(small / "lib.WIX"), index);
    for (const auto& f : fs::directory_iterator(small)) {
      EXPECT_EQ(f.path().filename().string().find("rewrite"), std::string::npos) << f.path();
    }
  }
  if (!reached) GTEST_SKIP() << "no filler size made the marker the first write to fail";
}
