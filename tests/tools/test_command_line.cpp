// What every program answers alike: help and version, English messages that name what is
// wrong, progress only on a terminal, and Ctrl+C stopping a long run with the library kept.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "ToolRun.h"

using namespace fixtures;

namespace {

// Without a display, so the windows show they answer without opening one.
const std::string kWiltool = std::string("env -u DISPLAY ") + WILTOOL_PATH;
const std::string kDbtool = std::string("env -u DISPLAY ") + DBTOOL_PATH;
const std::string kSpritecrop = std::string("env -u DISPLAY ") + SPRITECROP_PATH;
const std::string kArdentry = std::string("env -u DISPLAY ") + ARDENTRY_PATH;
const std::string kCropper = std::string("env -u DISPLAY ") + CROPPER_PATH;

const char* const kWiltoolCommands[] = {
    "info",           "list",       "check",  "export", "picture", "append", "append-empty",
    "replace",        "setxy",      "new",    "import", "insert",  "number", "import-pictures",
    "import-offsets", "insert-one", "remove", "blank"};
const char* const kDbtoolCommands[] = {"info",   "dump", "check", "reindex",
                                       "export", "blob", "sql",   "extend-items"};

class CommandLineTest : public ToolTest {
 protected:
  ToolRun Call(const std::string& program, const std::string& args) {
    return Run(program.c_str(), args);
  }
  // A bitmap of w x h whose colours differ from pixel to pixel, so each one costs the
  // palette's nearest-colour search.
  std::vector<uint8_t> NoisyBmp(int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * 3 * size_t(h));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 13);
    return Bmp({.width = w, .height = h, .depth = 24, .pixels = pixels});
  }
  static std::string Numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.bmp", i);
    return name;
  }
};

}  // namespace

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  struct Case {
    std::string program, args, starts;
  };
  std::vector<Case> cases;
  for (const std::string h : {"-h", "--help"}) {
    cases.push_back({kWiltool, h, "usage: wiltool COMMAND"});
    cases.push_back({kDbtool, h, "usage: dbtool [--unmarked-code-page N] COMMAND"});
    cases.push_back({kSpritecrop, h, "usage: spritecrop [--scan"});
    cases.push_back({kSpritecrop, "--out x " + h, "usage: spritecrop [--scan"});
    cases.push_back({kArdentry, h, "usage: Ardentry [LIBRARY]"});
    cases.push_back({kCropper, h, "usage: PellaryCropper"});
    for (const char* c : kWiltoolCommands) {
      cases.push_back({kWiltool, std::string(c) + " x " + h, "usage: wiltool " + std::string(c)});
    }
    for (const char* c : kDbtoolCommands) {
      cases.push_back({kDbtool, std::string(c) + " " + h,
                       "usage: dbtool [--unmarked-code-page N] " + std::string(c) + " "});
    }
  }
  cases.push_back({kWiltool, "help remove", "usage: wiltool remove LIB --start S --end E\n"});
  cases.push_back({kDbtool, "--unmarked-code-page 936 dump --help",
                   "usage: dbtool [--unmarked-code-page N] dump TABLE\n"});
  const std::string version = " " PROJECT_VERSION "\n";
  cases.push_back({kWiltool, "--version", "wiltool" + version});
  cases.push_back({kDbtool, "--version", "dbtool" + version});
  cases.push_back({kSpritecrop, "--version", "spritecrop" + version});
  cases.push_back({kArdentry, "--version", "Ardentry" + version});
  cases.push_back({kCropper, "--version", "PellaryCropper" + version});

  for (const Case& c : cases) {
    const ToolRun r = Call(c.program, c.args);
    SCOPED_TRACE(c.program + " " + c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, c.starts.size()), c.starts) << r.out;
    EXPECT_EQ(r.err, "");
  }
  // The whole usage lists every command.
  const std::string all = Call(kWiltool, "--help").out;
  for (const char* c : kWiltoolCommands) {
    EXPECT_NE(all.find("\n  " + std::string(c) + " "), std::string::npos) << c;
  }
}

TEST_F(CommandLineTest, MessagesAreEnglishAndNameWhatIsWrong) {
  WriteRleLibrary(dir / "ft2.wil", {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}}, 0,
                  0x10000);
  WriteRawLibrary(dir / "lib.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  fs::create_directories(dir / "in");
  WriteFile(dir / "in" / "p.bmp", NoisyBmp(4, 2));
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  const std::string none = Q(dir / "none");
  struct Case {
    std::string program, args;
    int exitCode;
    std::string says;  // the whole first line of standard error
  };
  for (const Case& c : std::vector<Case>{
           {kWiltool, "info " + Q(dir / "none.wil"), 1,
            (dir / "none.wil").string() + ": no such file"},
           {kWiltool, "import " + Q(dir / "lib.wil") + " " + none, 1,
            (dir / "none").string() + ": no such folder"},
           {kWiltool, "new " + none + " " + Q(dir / "n.wil"), 1,
            (dir / "none").string() + ": no such folder"},
           {kWiltool, "new " + Q(dir / "in") + " " + Q(dir / "none" / "n.wil"), 1,
            (dir / "none").string() + ": no such folder"},
           // The library's refusal comes first and names it, whatever the pictures are.
           {kWiltool, "append " + Q(dir / "ft2.wil") + " " + Q(dir / "missing.bmp"), 1,
            (dir / "ft2.wil").string() + ": This library (FileType 2) cannot be changed"},
           {kWiltool, "remove " + Q(dir / "ft2.wil") + " --start 0 --end 0", 1,
            (dir / "ft2.wil").string() + ": This library (FileType 2) cannot be changed"},
           {kWiltool, "info " + Q(dir / "StdItems.DB"), 1,
            (dir / "StdItems.DB").string() + ": Protected or damaged file!"},
           {kSpritecrop, none, 1, (dir / "none").string() + ": no such file or folder"},
           {kDbtool, "extend-items " + Q(dir / "StdItems.DB") + " " + none, 1,
            (dir / "none").string() + ": no such folder"},
           {kWiltool, "bogus", 2, "wiltool: unknown command: bogus"},
           {kDbtool, "bogus", 2, "dbtool: unknown command: bogus"},
       }) {
    SCOPED_TRACE(c.args);
    const ToolRun r = Call(c.program, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.substr(0, c.says.size()), c.says);
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char ch) { return ch > 0; }))
        << "not English: " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "n.wil"));
}

// A run without a terminal prints no progress; on one it does, and Ctrl+C there stops it
// between entries with the library as it was, byte for byte.
TEST_F(CommandLineTest, CtrlCStopsAnImportAndLeavesTheLibrary) {
  const fs::path lib = dir / "lib.wil", in = dir / "in";
  WriteRawLibrary(lib, {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  fs::create_directories(in);
  const std::vector<uint8_t> bitmap = NoisyBmp(64, 64);
  for (int i = 0; i < 3; ++i) WriteFile(in / Numbered(i), bitmap);
  const ToolRun quiet = Call(WILTOOL_PATH, "import " + Q(lib) + " " + Q(in));
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");

  // Enough entries that the run is far from done when the signal comes.
  for (int i = 3; i < 1500; ++i) WriteFile(in / Numbered(i), bitmap);
  const std::vector<uint8_t> data = ReadFile(lib), index = ReadFile(dir / "lib.WIX");

  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(WILTOOL_PATH, "wiltool", "import", lib.c_str(), in.c_str(), nullptr);
    _exit(127);
  }
  std::string screen;
  bool signalled = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[512];
      const ssize_t n = read(terminal, buf, sizeof buf);
      if (n <= 0) break;  // the program has ended and closed the terminal
      screen.append(buf, size_t(n));
    }
    if (!signalled && screen.find("Importing ") != std::string::npos) {
      kill(pid, SIGINT);
      signalled = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
  }
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(signalled) << screen;
  ASSERT_TRUE(WIFEXITED(status)) << screen;
  EXPECT_EQ(WEXITSTATUS(status), 130) << screen;
  EXPECT_NE(screen.find("wiltool: stopped; " + lib.string() + " is as it was"), std::string::npos)
      << screen;
  EXPECT_EQ(ReadFile(lib), data);
  EXPECT_EQ(ReadFile(dir / "lib.WIX"), index);
  // The new files the run was building are gone with it.
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find("rewrite"), std::string::npos) << entry.path();
  }
}
