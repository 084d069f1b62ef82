// Libraries shared between programs: while one program changes a library, others open it,
// change it too, or replace it. No change may be lost, mixed with another or reported as
// done when it is not in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "EntryPicture.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "LibraryLock.h"
#include "NewLibrary.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

// A second program that runs `body` over and over until the test ends.
class OtherProgram {
 public:
  explicit OtherProgram(const std::function<void()>& body) {
    pid_ = fork();
    if (pid_ == 0) {
      for (;;) body();
    }
  }
  ~OtherProgram() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

// Runs `body` in another process and returns its exit code.
int RunElsewhere(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OpenLibrary(TWIL& wil, const fs::path& lib) {
  wil.Close();
  wil.FileName = lib.string();
  wil.Open();
  ASSERT_TRUE(wil.IsOpen());
}

// The pixels an entry holds after it was given `picture`.
std::vector<uint8_t> EntryPixels(TWIL& wil, const TDIB& picture) {
  const TDIB e = PrepareEntryPicture(picture, wil.PixelFormat(), wil.PaletteTable());
  return {e.PixelBuffer(), e.PixelBuffer() + e.ImageSize()};
}

std::vector<uint8_t> DecodedPixels(TWIL& wil, int32_t i) {
  const TDIB& d = wil.DecodeEntry(i);
  return {d.PixelBuffer(), d.PixelBuffer() + d.ImageSize()};
}

class ConcurrencyTest : public TempDirTest {
 protected:
  fs::path lib() const { return dir / "lib.wil"; }
  static void OpenAndRead(const fs::path& p) {
    TWIL other;
    other.FileName = p.string();
    other.Open();
    if (other.IsOpen()) other.DecodeEntry(0);
  }
};

}  // namespace

TEST_F(ConcurrencyTest, RewritesStayInPlaceWhileAnotherProgramKeepsOpeningTheLibrary) {
  WriteShadedLibrary(lib(), 200, 128);  // about 3 MB: each rewrite takes a while
  const auto before = Fingerprints(lib());
  {
    OtherProgram opener([&] { OpenAndRead(lib()); });
    for (int i = 1; i <= 12; ++i) {
      TWIL wil;
      OpenLibrary(wil, lib());
      const TDIB picture = ShadedPicture(128 + 4 * i, 100, uint8_t(i));
      ASSERT_TRUE(wil.ReplacePicture(5, picture));
      TWIL check;
      OpenLibrary(check, lib());
      ASSERT_EQ(DecodedPixels(check, 5), EntryPixels(check, picture)) << "replacement " << i;
      EXPECT_EQ(check.px, 5);
      EXPECT_EQ(Fingerprint(check, 199), before[199]) << "replacement " << i;
    }
  }

  // A new library built over one that another program keeps opening.
  const fs::path pictures = dir / "pictures", target = dir / "target.wil";
  fs::create_directories(pictures);
  for (int k = 0; k < 150; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.bmp", k);
    ShadedPicture(64, 64, uint8_t(k)).SaveToFile(pictures / name);
  }
  WriteShadedLibrary(target, 1, 8);
  OtherProgram opener([&] { OpenAndRead(target); });
  for (int run = 0; run < 4; ++run) {
    const auto result = libedit::BuildNewLibrary(pictures, target, {});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(Fingerprints(target).size(), 150u) << "run " << run;
    WriteShadedLibrary(target, 1, 8);
  }
}

TEST_F(ConcurrencyTest, TwoProgramsChangingOneLibraryNeverLoseOrMixTheirChanges) {
  WriteShadedLibrary(lib(), 120, 96);
  const auto before = Fingerprints(lib());
  // Each program replaces its own entry again and again, each time with another size, and
  // reports the last replacement that it was told had succeeded.
  auto pictureOf = [](int entry, int round) {
    return ShadedPicture(8 * round, 40 + entry, uint8_t(entry * 50 + round));
  };
  auto program = [&](int entry) {
    return RunElsewhere([&, entry] {
      TWIL wil;
      wil.FileName = lib().string();
      wil.Open();
      int last = 0;
      for (int round = 1, done = 0; round <= 120 && done < 6; ++round) {
        try {
          if (wil.ReplacePicture(entry, pictureOf(entry, round))) last = round, ++done;
        } catch (const EWILError&) {
          // Refused: the other program was changing the library. Read again, try again.
        }
      }
      return last;
    });
  };
  int lastA = 0, lastB = 0;
  {
    const pid_t b = fork();
    if (b == 0) _exit(program(7));
    lastA = program(3);
    int status = 0;
    waitpid(b, &status, 0);
    lastB = WEXITSTATUS(status);
  }
  ASSERT_GT(lastA, 0);
  ASSERT_GT(lastB, 0);

  TWIL wil;
  OpenLibrary(wil, lib());
  ASSERT_EQ(wil.ImageCount, 120);
  EXPECT_EQ(DecodedPixels(wil, 3), EntryPixels(wil, pictureOf(3, lastA)));
  EXPECT_EQ(DecodedPixels(wil, 7), EntryPixels(wil, pictureOf(7, lastB)));
  for (int32_t i = 0; i < 120; ++i) {
    if (i != 3 && i != 7) {
      EXPECT_EQ(Fingerprint(wil, i), before[i]) << "entry " << i;
    }
  }
  for (const auto& f : fs::directory_iterator(dir)) {
    EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << f.path();
  }
}

TEST_F(ConcurrencyTest, AWriteAfterAnotherProgramChangedTheLibraryIsReadAgainAndRefusedOrMadeToIt) {
  struct Case {
    const char* change;
    std::function<void(const fs::path&)> other;  // what the other program does
    int32_t countAfter;
  };
  const Case cases[] = {
      {"grown entry (new files put in place)",
       [](const fs::path& p) {
         TWIL o;
         o.FileName = p.string();
         o.Open();
         o.ReplacePicture(1, ShadedPicture(64, 64, 9));
       },
       6},
      {"append (the same file grows)",
       [](const fs::path& p) {
         TWIL o;
         o.FileName = p.string();
         o.Open();
         o.AppendPicture(ShadedPicture(8, 8, 9), 0, 0);
       },
       7},
      {"another library written in its place",
       [](const fs::path& p) { WriteShadedLibrary(p, 3, 16); }, 3},
  };
  using Write = std::function<bool(TWIL&)>;
  const std::pair<const char*, Write> writes[] = {
      {"SetEntryX", [](TWIL& w) { return w.SetEntryX(2, 99); }},
      {"ReplacePicture", [](TWIL& w) { return w.ReplacePicture(2, ShadedPicture(32, 32, 1)); }},
      {"AppendPicture", [](TWIL& w) { return w.AppendPicture(ShadedPicture(8, 8, 1), 0, 0); }},
  };
  for (const bool following : {false, true}) {
    for (const Case& c : cases) {
      for (const auto& [writeName, write] : writes) {
        SCOPED_TRACE(std::string(c.change) + ", then " + writeName +
                     (following ? ", following changes" : ""));
        WriteShadedLibrary(lib(), 6, 32);
        TWIL wil;
        OpenLibrary(wil, lib());
        bool reopened = false;
        wil.OnReopened = [&] { reopened = true; };

        ASSERT_EQ(RunElsewhere([&] {
                    c.other(lib());
                    return 0;
                  }),
                  0);
        const auto data = ReadFile(lib()), index = ReadFile(dir / "lib.WIX");
        if (following) {
          // Made to the library as it now is.
          wil.FollowChanges = true;
          EXPECT_TRUE(write(wil)) << wil.LastError();
          EXPECT_TRUE(reopened);
          EXPECT_NE(ReadFile(lib()), data);
          const bool appended = std::string(writeName) == "AppendPicture";
          EXPECT_EQ(wil.ImageCount, c.countAfter + appended);
          EXPECT_EQ(Fingerprints(lib()).size(), size_t(c.countAfter + appended));
          continue;
        }
        bool refused = false;
        try {
          refused = !write(wil);
          EXPECT_NE(wil.LastError().Text().find("changed by another program"), std::string::npos)
              << wil.LastError();
        } catch (const EWILError& e) {
          refused = true;
          EXPECT_NE(std::string(e.what()).find("changed by another program"), std::string::npos)
              << e.what();
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(reopened);
        EXPECT_EQ(ReadFile(lib()), data);
        EXPECT_EQ(ReadFile(dir / "lib.WIX"), index);
        EXPECT_EQ(wil.ImageCount, c.countAfter);

        // Now that it shows the library as it is, the same write goes through.
        EXPECT_TRUE(write(wil)) << wil.LastError();
        EXPECT_NE(ReadFile(lib()), data);
      }
    }
  }
}

TEST_F(ConcurrencyTest, AWriterWaitsForTheLockAndGivesUpWithAClearMessage) {
  WriteShadedLibrary(lib(), 4, 16);
  {
    const LibraryLock held = LibraryLock::Acquire(lib());
    try {
      LibraryLock::Acquire(lib(), std::chrono::milliseconds(100));
      FAIL() << "two holders of one library's lock";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("is being changed by another program"),
                std::string::npos);
      EXPECT_NE(std::string(e.what()).find(lib().string()), std::string::npos);
    }
  }
  // Held a moment by another program: the write waits for it, then goes through.
  const pid_t holder = fork();
  if (holder == 0) {
    const LibraryLock held = LibraryLock::Acquire(lib());
    usleep(300'000);
    _exit(0);
  }
  usleep(100'000);
  TWIL wil;
  OpenLibrary(wil, lib());
  EXPECT_TRUE(wil.SetEntryX(1, 42));
  waitpid(holder, nullptr, 0);
  wil.DecodeEntry(1);
  EXPECT_EQ(wil.px, 42);
}
