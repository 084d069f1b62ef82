// A library must survive a process killed in the middle of a change and a disk that fills
// up: afterwards it opens, and every entry reads as before or as after the change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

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

class FaultTest : public TempDirTest {};

}  // namespace

TEST_F(FaultTest, AKilledChangeLeavesTheLibraryBeforeOrAfter) {
  const fs::path pristine = dir / "pristine", work = dir / "work";
  fs::create_directories(pristine);
  fs::create_directories(work);
  WriteShadedLibrary(pristine / "lib.wil", 300, 256);  // about 20 MB
  const auto before = Fingerprints(pristine / "lib.wil");

  auto reset = [&] {
    for (const char* name : {"lib.wil", "lib.WIX"}) {
      fs::copy_file(pristine / name, work / name, fs::copy_options::overwrite_existing);
    }
    for (const auto& f : fs::directory_iterator(work)) {
      if (f.path().filename() != "lib.wil" && f.path().filename() != "lib.WIX")
        fs::remove(f.path());
    }
  };
  reset();
  const auto started = std::chrono::steady_clock::now();
  Change(work / "lib.wil");
  const auto duration = std::chrono::steady_clock::now() - started;
  const auto after = Fingerprints(work / "lib.wil");
  ASSERT_EQ(after.size(), before.size() + 1);
  ASSERT_NE(after[0], before[0]);

  int sawBefore = 0, sawAfter = 0, sawBetween = 0;
  const int runs = 16;
  for (int run = 0; run < runs; ++run) {
    reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Change(work / "lib.wil");
      _exit(0);
    }
    // From at once to well past the time the change took alone.
    std::this_thread::sleep_for(duration * 2 * run / runs);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const auto seen = Fingerprints(work / "lib.wil");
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
    for (const auto& f : fs::directory_iterator(work)) {
      EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << "run " << run;
    }
  }
  // The kills landed both before and after the change completed.
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter + sawBetween, 0);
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
  }
  EXPECT_EQ(ReadFile(lib), dataBefore);
  EXPECT_EQ(ReadFile(small / "lib.WIX"), indexBefore);
  for (const auto& f : fs::directory_iterator(small)) {
    EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos);
  }

  // Fill what is left, then append: refused with the reason, old entries intact.
  {
    std::vector<uint8_t> filler(4096, 0);
    FILE* f = fopen((small / "filler").c_str(), "wb");
    while (fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
    }
    fclose(f);
  }
  EXPECT_FALSE(wil.AppendPicture(ShadedPicture(200, 200, 90), 1, 1));
  EXPECT_NE(wil.LastError().find("No space"), std::string::npos) << wil.LastError();
  wil.Close();
  EXPECT_EQ(Fingerprints(lib), before);
}
