// The command-line tools as a Windows script runs them: arguments as the system's UTF-16
// command line, names outside the system's code page (Chinese ones) in the arguments and on
// the disk, and messages printed as UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CropFiles.h"
#include "FileStream.h"
#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"
#include "PathText.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using filesafe::PathText;

// The tools' paths, from this program's arguments.
std::string wiltool, dbtool, spritecrop;

fs::path U8(const char8_t* text) {
  return fs::path(std::u8string(text));
}

struct ToolRun {
  DWORD exitCode = 0;
  std::string out, err;
};

class WindowsToolTest : public TempDirTest {
 protected:
  // Runs the tool with each argument as one word of a UTF-16 command line.
  ToolRun Run(const std::string& tool, const std::vector<fs::path>& args) {
    std::wstring line = L"\"" + fs::path(tool).wstring() + L"\"";
    for (const fs::path& a : args) line += L" \"" + a.wstring() + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION process{};
    ToolRun run;
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process);
    if (started) {
      WaitForSingleObject(process.hProcess, INFINITE);
      GetExitCodeProcess(process.hProcess, &run.exitCode);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
    CloseHandle(out);
    CloseHandle(err);
    EXPECT_TRUE(started) << tool << " could not be started: " << GetLastError();
    // Lines end in CR LF on Windows, as its console programs write them.
    const auto text = [](const fs::path& file) {
      const std::vector<uint8_t> bytes = filesafe::ReadWholeFile(file);
      std::string lines;
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
          lines += char(bytes[i]);
      }
      return lines;
    };
    run.out = text(outFile);
    run.err = text(errFile);
    return run;
  }
};

}  // namespace

// A library and its pictures named in Chinese: made from a folder, read and exported, and
// named in a message as the user typed it.
TEST_F(WindowsToolTest, WiltoolTakesNamesOutsideTheCodePage) {
  const fs::path pictures = dir / U8(u8"图片"), library = dir / U8(u8"怪物.wil");
  fs::create_directories(pictures);
  for (const char8_t* name : {u8"怪物0.bmp", u8"怪物1.bmp"}) {
    fixtures::WriteFile(
        pictures / U8(name),
        fixtures::Bmp(
            {.width = 4, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 12, 0x40)}));
  }
  ToolRun r = Run(wiltool, {"new", pictures, library, "--same-xy", "3,4"});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, "Entries: 2\n");
  EXPECT_TRUE(fs::exists(dir / U8(u8"怪物.WIX")));

  r = Run(wiltool, {"info", library});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_NE(r.out.find("ImageCount: 2\n"), std::string::npos) << r.out;

  const fs::path exported = dir / U8(u8"导出");
  r = Run(wiltool, {"export", library, exported});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, "Exported: 2\n");
  EXPECT_TRUE(fs::exists(exported / "000001.bmp"));
  EXPECT_TRUE(fs::exists(exported / "Placements" / "000001.txt"));

  const fs::path missing = dir / U8(u8"没有.wil");
  r = Run(wiltool, {"info", missing});
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_EQ(r.err, PathText(missing) + ": no such file\n");
}

TEST_F(WindowsToolTest, DbtoolReadsATableNamedInChinese) {
  const fs::path table = dir / U8(u8"物品.DB");
  fixtures::WriteParadox(table, fixtures::StdItemsTable());
  ToolRun r = Run(dbtool, {"dump", table});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            reinterpret_cast<const char*>(
                u8"0;木剑;5;1;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18;19;100;\n"));
  r = Run(dbtool, {"check", table});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, reinterpret_cast<const char*>(u8"物品.DB: ok, 4 records in 1 blocks\n"));
}

// A rewrite puts new files in the places of the old ones, which Windows allows only where no
// handle holds them open: none of the tool's own, while one of another program (the game
// client, which shares no deletion) refuses the change and leaves the library as it was.
TEST_F(WindowsToolTest, RewritesReplaceTheLibraryUnlessAnotherProgramHoldsIt) {
  const fs::path pictures = dir / "pictures", library = dir / U8(u8"怪物.wil");
  fs::create_directories(pictures);
  for (int i = 0; i < 4; ++i) {
    fixtures::WriteFile(pictures / ("p" + std::to_string(i) + ".bmp"),
                        fixtures::Bmp({.width = 4 + i,
                                       .height = 2,
                                       .depth = 24,
                                       .pixels = std::vector<uint8_t>(2 * 24, uint8_t(i))}));
  }
  ToolRun r = Run(wiltool, {"new", pictures, library, "--same-xy", "0,0"});
  ASSERT_EQ(r.exitCode, 0u) << r.err;

  r = Run(wiltool, {"remove", library, "--start", "1", "--end", "1"});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, "Entries: 1\nImageCount: 3\n");

  const std::vector<uint8_t> data = filesafe::ReadWholeFile(library);
  const std::vector<uint8_t> index = filesafe::ReadWholeFile(dir / U8(u8"怪物.WIX"));
  const HANDLE game = CreateFileW(library.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(game, INVALID_HANDLE_VALUE);
  r = Run(wiltool, {"remove", library, "--start", "0", "--end", "0"});
  CloseHandle(game);
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_NE(r.err.find("It is open in another program"), std::string::npos) << r.err;
  EXPECT_EQ(filesafe::ReadWholeFile(library), data);
  EXPECT_EQ(filesafe::ReadWholeFile(dir / U8(u8"怪物.WIX")), index);
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(PathText(entry.path().filename()).find(".rewrite-"), std::string::npos)
        << entry.path();
  }

  r = Run(wiltool, {"remove", library, "--start", "0", "--end", "0"});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, "Entries: 1\nImageCount: 2\n");
}

// One real crop, of a bitmap in a folder named in Chinese, read back through the core.
TEST_F(WindowsToolTest, SpritecropCropsABitmap) {
  const fs::path folder = dir / U8(u8"走");
  fs::create_directories(folder);
  std::vector<uint8_t> pixels(10 * 32, 0);  // 10 x 10, 24-bit, black
  for (int y = 2; y < 5; ++y) {
    for (int x = 3; x < 7; ++x) pixels[size_t(y) * 32 + 3 * x + 2] = 200;  // red, bottom rows up
  }
  const fs::path sprite = folder / U8(u8"精灵.bmp");
  fixtures::WriteFile(sprite,
                      fixtures::Bmp({.width = 10, .height = 10, .depth = 24, .pixels = pixels}));
  ToolRun r = Run(spritecrop, {"--border", "0", folder});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, PathText(sprite) + ": (3,5)-(6,7) 3 x 2\nCropped: 1, unchanged: 0, failed: 0\n");
  const crop::TPicture cropped = crop::LoadBitmapFile(sprite);
  EXPECT_EQ(cropped.Width(), 3);
  EXPECT_EQ(cropped.Height(), 2);
  EXPECT_EQ(cropped.dib.PixelColor(0, 0), (imagelib::RGB{200, 0, 0}));
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: tools_windows_tests WILTOOL DBTOOL SPRITECROP\n");
    return 2;
  }
  wiltool = argv[1];
  dbtool = argv[2];
  spritecrop = argv[3];
  return RUN_ALL_TESTS();
}
