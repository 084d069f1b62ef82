// What every program answers alike: help and version, English messages that name what is
// wrong, progress only on a terminal, and Ctrl+C stopping a long run with the library kept.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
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
  // Runs the program on a pseudo-terminal, as a person at a terminal would, and presses
  // Ctrl+C once `cue` shows there: what the terminal showed, and how the program ended.
  struct Interrupted {
    std::string screen;
    bool signalled = false;
    int status = 0;
  };
  static Interrupted InterruptOnTerminal(const std::vector<std::string>& args,
                                         const std::string& cue) {
    Interrupted run;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      pollfd p{terminal, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[512];
        const ssize_t n = read(terminal, buf, sizeof buf);
        if (n <= 0) break;  // the program has ended and closed the terminal
        run.screen.append(buf, size_t(n));
      }
      if (!run.signalled && run.screen.find(cue) != std::string::npos) {
        kill(pid, SIGINT);
        run.signalled = true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        break;
      }
    }
    close(terminal);
    waitpid(pid, &run.status, 0);
    return run;
  }
  // The names in a folder, hidden ones too.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
  // A .wis file without its Hair.wil: no palette to write its entries in.
  WriteWis(dir / "w.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
  WriteRawLibrary(dir / "lib.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  fs::create_directories(dir / "in");
  WriteFile(dir / "in" / "p.bmp", NoisyBmp(4, 2));
  WriteParadox(dir / "StdItems.DB", StdItemsTable());
  fs::create_directories(dir / "folder.wil");
  fs::create_directories(dir / "nothing");
  ASSERT_EQ(mkfifo((dir / "fifo.wil").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0644), 0);
  const std::vector<std::string> before = Names(dir);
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
           {kWiltool, "append " + Q(dir / "w.wis") + " " + Q(dir / "missing.bmp"), 1,
            (dir / "w.wis").string() + ": This library (.wis) cannot be changed"},
           {kWiltool, "remove " + Q(dir / "w.wis") + " --start 0 --end 0", 1,
            (dir / "w.wis").string() + ": This library (.wis) cannot be changed"},
           {kWiltool, "info " + Q(dir / "StdItems.DB"), 1,
            (dir / "StdItems.DB").string() + ": Protected or damaged file!"},
           {kSpritecrop, none, 1, (dir / "none").string() + ": no such file or folder"},
           {kDbtool, "extend-items " + Q(dir / "StdItems.DB") + " " + none, 1,
            (dir / "none").string() + ": no such folder"},
           // What stands where the user pointed is named, with what is wrong with it.
           {kWiltool, "new " + Q(dir / "in") + " " + Q(dir / "folder.wil"), 1,
            (dir / "folder.wil").string() + ": It is a folder, not a library file"},
           {kWiltool, "new " + Q(dir / "in") + " " + Q(dir / "fifo.wil"), 1,
            (dir / "fifo.wil").string() + ": It is not a regular file"},
           {kWiltool, "new " + Q(dir / "nothing") + " " + Q(dir / "n.wil"), 1,
            (dir / "nothing").string() + ": The folder holds no bitmaps (*.bmp)"},
           {kWiltool, "import " + Q(dir / "lib.wil") + " " + Q(dir / "in" / "p.bmp"), 1,
            (dir / "in" / "p.bmp").string() + ": not a folder"},
           {kSpritecrop, Q(dir / "fifo.bmp"), 1,
            (dir / "fifo.bmp").string() + ": not a regular file or folder"},
           {kDbtool, "info " + Q(dir / "none" / "GENERAL.DB"), 1,
            (dir / "none" / "GENERAL.DB").string() +
                ": no such folder: " + (dir / "none").string()},
           {kDbtool, "dump /dev/zero", 1, "/dev/zero: is not a regular file"},
           {kDbtool, "sql " + none + " \"SELECT 1\"", 1,
            (dir / "none").string() + ": no such folder"},
           {kDbtool, "info " + Q(dir / "nothing"), 1,
            (dir / "nothing").string() + ": is a folder, not a table"},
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
    EXPECT_EQ(r.err.find("filesystem error"), std::string::npos) << r.err;
  }
  // Refused new libraries leave nothing, not even a lock file for a library that never was.
  std::vector<std::string> after = Names(dir);
  after.erase(std::remove(after.begin(), after.end(), "stderr.txt"), after.end());
  EXPECT_EQ(after, before);
}

// Options are read whole before any file is touched: one a command does not take, one given
// twice, or options that contradict each other are usage errors; "--" ends the options, and a
// negative number is a value, not an option.
TEST_F(CommandLineTest, OptionsAreCheckedBeforeAnyFileIsTouched) {
  const fs::path walk = dir / "Walk";
  fs::create_directories(walk);
  const std::vector<uint8_t> bitmap = NoisyBmp(16, 16);
  WriteFile(walk / "000.bmp", bitmap);
  WriteFile(dir / "-a.bmp", bitmap);
  WriteRawLibrary(dir / "-lib.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  const std::vector<uint8_t> library = ReadFile(dir / "-lib.wil");
  const std::string lib = Q(dir / "-lib.wil"), w = Q(walk);
  struct Case {
    std::string program, args, says;
  };
  for (const Case& c : std::vector<Case>{
           {kWiltool, "info -x", "wiltool: unknown option: -x"},
           {kWiltool, "info --start 1 " + lib, "wiltool: unknown option: --start"},
           {kWiltool, "export " + lib + " out --start 0 --start 1",
            "wiltool: --start is given twice"},
           {kWiltool, "remove " + lib + " --start 0 --end", "wiltool: --end needs a value"},
           {kDbtool, "dump --all t.DB", "dbtool: unknown option: --all"},
           {kSpritecrop, "--scan --box 10,10 " + w,
            "spritecrop: --scan and --box crop in two ways"},
           {kSpritecrop, "--box 10,10 --border 3 " + w, "spritecrop: --border goes with --scan"},
           {kSpritecrop, "--box 10,10 --color Red " + w, "spritecrop: --color goes with --scan"},
           {kSpritecrop, "--center 1,1 " + w, "spritecrop: --center goes with --box"},
           {kSpritecrop, "--box 10,10 --box 4,4 " + w, "spritecrop: --box is given twice"},
           {kSpritecrop, "-x " + w, "spritecrop: unknown option: -x"},
       }) {
    SCOPED_TRACE(c.args);
    const ToolRun r = Call(c.program, c.args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err.substr(0, c.says.size()), c.says);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFile(walk / "000.bmp"), bitmap);
  EXPECT_EQ(ReadFile(dir / "-lib.wil"), library);
  EXPECT_FALSE(fs::exists(dir / "out"));

  // After "--", names that look like options are files.
  ToolRun r = Call("cd " + Q(dir) + " && " + kWiltool, "setxy -- -lib.wil 0 -5 -3");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = Call("cd " + Q(dir) + " && " + kWiltool, "list -- -lib.wil");
  EXPECT_EQ(r.out, "0 4 1 -5 -3 1080\n") << r.err;
  r = Call("cd " + Q(dir) + " && " + kSpritecrop, "--box 8,8 -- -a.bmp");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadFile(dir / "-a.bmp"), bitmap);
}

// Writes where the user may not make files name the path the user gave, never a hidden file
// made beside it, and say what is wrong in plain words.
TEST_F(CommandLineTest, AFolderThatTakesNoNewFilesIsNamedAsGiven) {
  // Root may write anywhere: the tools then run as nobody.
  const std::string as =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  fs::permissions(dir, fs::perms::all);
  const fs::path locked = dir / "locked";
  fs::create_directories(locked / "old");
  WriteRawLibrary(locked / "lib.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  fs::create_directories(dir / "in");
  WriteFile(dir / "in" / "p.bmp", NoisyBmp(4, 2));
  WriteRawLibrary(dir / "open.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  fs::permissions(locked, fs::perms::others_write | fs::perms::owner_write | fs::perms::group_write,
                  fs::perm_options::remove);
  if (geteuid() != 0 && ::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot lock a folder";
  // nobody may not reach the build folder (a checkout in a private temporary folder): it runs
  // a copy of the tool from the test's own folder.
  std::string wiltool = kWiltool;
  if (geteuid() == 0) {
    fs::copy_file(WILTOOL_PATH, dir / "wiltool");
    fs::permissions(dir / "wiltool", fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    wiltool = "env -u DISPLAY " + Q(dir / "wiltool");
  }
  const std::vector<std::string> names = Names(locked);
  struct Case {
    std::string args, says;
  };
  for (const Case& c : std::vector<Case>{
           {"new " + Q(dir / "in") + " " + Q(locked / "n.wil"),
            "\"" + (locked / "n.wil").string() +
                "\" cannot be written: no new file can be made in "
                "its folder. Permission denied"},
           {"export " + Q(dir / "open.wil") + " " + Q(locked / "out"),
            "Cannot make the folder \"" + (locked / "out").string() + "\": Permission denied"},
       }) {
    SCOPED_TRACE(c.args);
    const ToolRun r = Call(as + wiltool, c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.says);
  }
  EXPECT_EQ(Names(locked), names);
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
  const std::vector<std::string> names = Names(dir);

  const Interrupted run = InterruptOnTerminal({WILTOOL_PATH, "import", lib, in}, "Importing ");
  ASSERT_TRUE(run.signalled) << run.screen;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.screen;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << run.screen;
  EXPECT_NE(run.screen.find("wiltool: stopped; " + lib.string() + " is as it was"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(ReadFile(lib), data);
  EXPECT_EQ(ReadFile(dir / "lib.WIX"), index);
  // The new files the run was building are gone with it.
  EXPECT_EQ(Names(dir), names);
}

// Ctrl+C stops a new library before it is put in place: nothing is left under its name, not
// its lock file either.
TEST_F(CommandLineTest, CtrlCStopsANewLibraryAndLeavesNothing) {
  const fs::path in = dir / "in", out = dir / "out";
  fs::create_directories(in);
  fs::create_directories(out);
  const std::vector<uint8_t> bitmap = NoisyBmp(64, 64);
  for (int i = 0; i < 1500; ++i) WriteFile(in / Numbered(i), bitmap);
  const Interrupted run = InterruptOnTerminal(
      {WILTOOL_PATH, "new", in.string(), (out / "n.wil").string()}, "Building ");
  ASSERT_TRUE(run.signalled) << run.screen;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.screen;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << run.screen;
  EXPECT_EQ(Names(out), std::vector<std::string>{});
}

// Ctrl+C stops a crop of a folder between two files: those cropped are saved whole, the
// others are as they were, and no half-saved file is left beside them.
TEST_F(CommandLineTest, CtrlCStopsACropOfAFolderBetweenFiles) {
  const fs::path walk = dir / "Walk";
  fs::create_directories(walk);
  const std::vector<uint8_t> bitmap = NoisyBmp(64, 64);
  for (int i = 0; i < 1500; ++i) WriteFile(walk / Numbered(i), bitmap);
  const std::vector<std::string> names = Names(walk);

  const Interrupted run =
      InterruptOnTerminal({SPRITECROP_PATH, "--box", "32,32", walk.string()}, "Cropping ");
  ASSERT_TRUE(run.signalled) << run.screen;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.screen;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << run.screen;
  EXPECT_NE(run.screen.find("spritecrop: stopped; "), std::string::npos) << run.screen;
  EXPECT_EQ(Names(walk), names);
  int cropped = 0, kept = 0;
  for (const std::string& name : names) {
    const std::vector<uint8_t> bytes = ReadFile(walk / name);
    if (bytes == bitmap) {
      ++kept;
    } else {
      // A whole 32 x 32 bitmap, never a part of one.
      ASSERT_GE(bytes.size(), 26u) << name;
      EXPECT_EQ(bytes[18] | bytes[19] << 8, 32) << name;
      EXPECT_EQ(bytes[22] | bytes[23] << 8, 32) << name;
      ++cropped;
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_NE(run.screen.find("Cropped: " + std::to_string(cropped) + ","), std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find(std::to_string(kept) + " files were left as they were"),
            std::string::npos)
      << run.screen;
}

// A crop keeps who may use each file it saves, as `chmod 640; setfacl -m u:daemon:rw` left
// it: the mode, the access list and the attributes, for one file and for a folder's batch.
TEST_F(CommandLineTest, ACropKeepsTheAccessListAndAttributesOfEachFile) {
  const fs::path walk = dir / "Walk";
  fs::create_directories(walk);
  const std::vector<uint8_t> bitmap = NoisyBmp(64, 64);
  std::string files;
  for (int i = 0; i < 3; ++i) {
    WriteFile(walk / Numbered(i), bitmap);
    files += " " + Q(walk / Numbered(i));
  }
  const ToolRun given = Call("chmod 640" + files + " && setfacl -m u:daemon:rw" + files +
                                 " && setfattr -n user.note -v kept" + files,
                             "");
  ASSERT_EQ(given.exitCode, 0) << given.err;
  const auto access = [&] {
    return Call("stat -c '%n %a %u:%g'" + files + " && getfattr --absolute-names -d -m - -e hex" +
                    files + " && getfacl --absolute-names" + files,
                "")
        .out;
  };
  const std::string before = access();
  ASSERT_NE(before.find("user:daemon:rw-"), std::string::npos) << before;
  ASSERT_NE(before.find("user.note=0x6b657074"), std::string::npos) << before;

  for (const std::string& what : {Q(walk / Numbered(0)), Q(walk)}) {
    SCOPED_TRACE(what);
    const ToolRun crop = Call(kSpritecrop, "--box 32,32 " + what);
    EXPECT_EQ(crop.exitCode, 0) << crop.out << crop.err;
    EXPECT_EQ(access(), before);
  }
  for (int i = 0; i < 3; ++i) EXPECT_NE(ReadFile(walk / Numbered(i)), bitmap) << i;
  EXPECT_EQ(Names(walk), (std::vector<std::string>{Numbered(0), Numbered(1), Numbered(2)}));
}

// Ctrl+C stops an extension of the items before the new table is written: the one from an
// earlier run stays as it was, with nothing beside it.
TEST_F(CommandLineTest, CtrlCStopsAnItemsExtensionAndKeepsTheTable) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  PxTable items = StdItemsTable();
  WriteParadox(dir / "StdItems.DB", items);
  const ToolRun quiet = Call(DBTOOL_PATH, "extend-items " + Q(dir / "StdItems.DB") + " " + Q(out));
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  const std::vector<uint8_t> before = ReadFile(out / "NewStdItems.DB");
  const std::vector<std::string> names = Names(out);

  // Enough items that the run is far from done when the signal comes.
  const std::vector<PxCell> item = items.records[0];
  items.records.clear();
  for (int32_t i = 0; i < 200000; ++i) {
    items.records.push_back(item);
    items.records.back()[0] = PxLong(i);
  }
  WriteParadox(dir / "StdItems.DB", items);

  const Interrupted run = InterruptOnTerminal(
      {DBTOOL_PATH, "extend-items", (dir / "StdItems.DB").string(), out.string()},
      "Extending items ");
  ASSERT_TRUE(run.signalled) << run.screen;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.screen;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << run.screen;
  EXPECT_NE(run.screen.find("dbtool: stopped; NewStdItems was not written"), std::string::npos)
      << run.screen;
  EXPECT_EQ(ReadFile(out / "NewStdItems.DB"), before);
  EXPECT_EQ(Names(out), names);
}
