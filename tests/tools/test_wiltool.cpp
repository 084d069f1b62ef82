#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include <cstdio>

#include "LibraryBuilder.h"
#include "ToolRun.h"

using namespace fixtures;

namespace {

class WiltoolTest : public ToolTest {
 protected:
  ToolRun Wiltool(const std::string& args) { return Run(WILTOOL_PATH, args); }
};

}  // namespace

TEST_F(WiltoolTest, InfoPrintsEachLayout) {
  WriteRawLibrary(dir / "a.wil", {.fileType = 1, .entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  WriteRleLibrary(dir / "b.wil", {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}}, 2,
                  0x10000);
  WriteRleLibrary(dir / "c.wil", {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}}, 0,
                  3);
  WriteWis(dir / "d.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
  struct Case {
    const char* file;
    const char* out;
  };
  for (Case c :
       {Case{
            "a.wil",
            "FileType: 1\nLayout: ZEV2 Format(2)\nOffSet: 4\nImageCount: 1\nFileColorCount: 256\n"},
        Case{"b.wil",
             "FileType: 2\nLayout: EI3 Format(2)\nOffSet: 2\nImageCount: 1\nFileColorCount: "
             "65536\n"},
        Case{"c.wil",
             "FileType: 2\nLayout: EI3 Format(1)\nOffSet: 0\nImageCount: 1\nFileColorCount: 3\n"},
        Case{"d.wis", "FileType: 3\nLayout: WIS\nOffSet: 0\nImageCount: 1\nFileColorCount: 0\n"}}) {
    ToolRun r = Wiltool("info " + Q(dir / c.file));
    EXPECT_EQ(r.exitCode, 0) << c.file << r.err;
    EXPECT_EQ(r.out, c.out);
  }

  WriteFile(dir / "junk.wil", std::vector<uint8_t>(100, 7));
  ToolRun junk = Wiltool("info " + Q(dir / "junk.wil"));
  EXPECT_EQ(junk.exitCode, 1);
  EXPECT_EQ(junk.err, (dir / "junk.wil").string() + ": Protected or damaged file!\n");

  ToolRun missing = Wiltool("info " + Q(dir / "none.wil"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, (dir / "none.wil").string() + ": no such file\n");
}

TEST_F(WiltoolTest, ListAndCheck) {
  WriteRawLibrary(
      dir / "a.wil",
      {.entries = {{4, 1, -3, 9, {1, 2, 3, 4}}, {2001, 1, 0, 0, {}}, {4, 1, 0, 0, {1, 2, 3, 4}}}});
  ToolRun list = Wiltool("list " + Q(dir / "a.wil"));
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "0 4 1 -3 9 1080\n1 4 1 0 0 1092\n2 4 1 0 0 1100\n");

  ToolRun ok = Wiltool("check " + Q(dir / "a.wil"));
  EXPECT_EQ(ok.exitCode, 0) << ok.out;
  EXPECT_EQ(ok.out, "Entries: 3\nEmpty: 0\nDamaged: 0\nOver size limit: 1 (1)\n");

  auto bytes = ReadFile(dir / "a.wil");
  bytes.resize(bytes.size() - 2);  // the last entry's pixels cut short
  WriteFile(dir / "a.wil", bytes);
  ToolRun bad = Wiltool("check " + Q(dir / "a.wil"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "Entries: 3\nEmpty: 0\nDamaged: 1 (2)\nOver size limit: 1 (1)\n");
}

TEST_F(WiltoolTest, UnusableLibrariesAreNamedAndFail) {
  const std::vector<RawEntry> three = {
      {4, 1, 0, 0, {1, 2, 3, 4}}, {4, 1, 0, 0, {1, 2, 3, 4}}, {4, 1, 0, 0, {1, 2, 3, 4}}};
  WriteRawLibrary(dir / "noindex.wil", {.entries = three, .writeIndex = false});
  WriteRawLibrary(dir / "negative.wil", {.entries = three, .imageCount = -2});
  WriteRawLibrary(dir / "huge.wil", {.entries = three, .imageCount = 1000000000});
  WriteRleLibrary(dir / "rle.wil", {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}});
  fs::remove(dir / "rle.WIX");
  auto index = Bytes().text("", 20).i32(2).i32(-1).i32(-5).data;  // every slot negative
  WriteRleLibrary(dir / "neg2.wil", {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}});
  WriteFile(dir / "neg2.WIX", index);
  WriteFile(dir / "empty.wis", {});
  WriteFile(dir / "short.wis", {1, 2, 3});
  WriteFile(dir / "past.wis", Bytes().zeros(20).i32(4000).i32(0).i32(0).data);

  struct Case {
    const char* file;
    const char* problem;  // in what the tool says
    int listed;           // entries list and export walk
  };
  for (const Case c :
       {Case{"noindex.wil", "noindex.WIX", 0}, Case{"negative.wil", "damaged (-2)", 0},
        Case{"huge.wil", "counts 1000000000 entries", 3}, Case{"rle.wil", "rle.WIX", 0},
        Case{"neg2.wil", "is negative", 0}, Case{"empty.wis", "too short", 0},
        Case{"short.wis", "too short", 0}, Case{"past.wis", "starts outside the file", 0}}) {
    SCOPED_TRACE(c.file);
    const ToolRun check = Wiltool("check " + Q(dir / c.file));
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_NE(check.err.find(c.problem), std::string::npos) << check.err;
    const ToolRun info = Wiltool("info " + Q(dir / c.file));
    EXPECT_NE(info.err.find(c.problem), std::string::npos) << info.err;
    const ToolRun list = Wiltool("list " + Q(dir / c.file));
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), c.listed);

    const fs::path out = dir / (std::string(c.file) + ".out");
    const ToolRun exported = Wiltool("export " + Q(dir / c.file) + " " + Q(out));
    if (c.listed == 0) {
      EXPECT_EQ(exported.exitCode, 1);
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(exported.out, "Exported: " + std::to_string(c.listed) + "\n");
    }
  }

  // Paths that are no library file say what they are.
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const auto& [path, says] : std::vector<std::pair<std::string, std::string>>{
           {dir.string(), "is a folder"},
           {fifo, "is not a library file"},
           {"/dev/null", "is not a library file"},
           {(dir / "empty.wis" / "x.wil").string(), "part of its path is a file"},
           {(dir / "none.wil").string(), "no such file"}}) {
    const ToolRun r = Wiltool("info " + Q(path));
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_NE(r.err.find(says), std::string::npos) << path << ": " << r.err;
  }
}

TEST_F(WiltoolTest, ExportAndPicture) {
  WriteRawLibrary(dir / "a.wil",
                  {.entries = {{4, 1, 7, 8, {1, 2, 3, 4}}, {4, 1, 0, 0, {5, 6, 7, 8}}}});
  ToolRun r = Wiltool("export " + Q(dir / "a.wil") + " " + Q(dir / "out") + " --start 1");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Exported: 1\n");
  EXPECT_FALSE(fs::exists(dir / "out/000000.bmp"));
  ASSERT_TRUE(fs::exists(dir / "out/000001.bmp"));
  const ToolRun reversed =
      Wiltool("export " + Q(dir / "a.wil") + " " + Q(dir / "rev") + " --start 1 --end 0");
  EXPECT_EQ(reversed.exitCode, 1);
  EXPECT_NE(reversed.err.find("nothing to export"), std::string::npos) << reversed.err;

  ToolRun p = Wiltool("picture " + Q(dir / "out/000001.bmp") + " --to " + Q(dir / "x.bmp"));
  EXPECT_EQ(p.exitCode, 0) << p.err;
  EXPECT_EQ(p.out, "Width: 4\nHeight: 1\nDepth: 8\nCompression: none\n");
  ToolRun q = Wiltool("picture " + Q(dir / "x.bmp"));
  EXPECT_EQ(q.out, "Width: 4\nHeight: 1\nDepth: 24\nCompression: none\n");

  WriteFile(dir / "bad.bmp", {'B', 'M', 1});
  ToolRun bad = Wiltool("picture " + Q(dir / "bad.bmp"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, (dir / "bad.bmp").string() + ": DIB is invalid\n");
}

TEST_F(WiltoolTest, PictureWritesSixteenBitColoursAsTheImportsTakeThem) {
  struct Case {
    const char* compression;
    uint32_t code;
    std::array<uint32_t, 3> masks;
    uint16_t pixel;
    std::array<uint8_t, 3> bgr;  // each channel scaled to 8 bits
  };
  // Without bitfields a 16-bit picture is 5-5-5: red 16, green 8, blue 31; then 5-6-5:
  // red 16, green 32, blue 1.
  for (const Case& c : {Case{"none", 0, {}, 0x411F, {255, 66, 132}},
                        Case{"bitfields", 3, {0xF800, 0x07E0, 0x001F}, 0x8401, {8, 130, 132}}}) {
    // Two pixels: the one of the case, then white.
    const std::vector<uint8_t> pixels = {uint8_t(c.pixel), uint8_t(c.pixel >> 8), 0xFF, 0xFF};
    WriteFile(dir / "p.bmp", Bmp({.width = 2,
                                  .height = 1,
                                  .depth = 16,
                                  .compression = c.code,
                                  .masks = c.masks,
                                  .pixels = pixels}));
    const ToolRun r = Wiltool("picture " + Q(dir / "p.bmp") + " --to " + Q(dir / "o.bmp"));
    ASSERT_EQ(r.exitCode, 0) << c.compression << ": " << r.err;
    EXPECT_EQ(r.out,
              std::string("Width: 2\nHeight: 1\nDepth: 16\nCompression: ") + c.compression + "\n");
    const auto out = ReadFile(dir / "o.bmp");
    ASSERT_GE(out.size(), 60u);
    EXPECT_EQ(out[28], 24) << c.compression;  // the depth field of the written header
    const size_t at = out[10] | out[11] << 8;
    const std::vector<uint8_t> row(out.begin() + at, out.end());
    EXPECT_EQ(row, (std::vector<uint8_t>{c.bgr[0], c.bgr[1], c.bgr[2], 255, 255, 255, 0, 0}))
        << c.compression;
  }
}

TEST_F(WiltoolTest, WriteCommands) {
  WriteRawLibrary(dir / "a.wil", {.entries = {{4, 1, 7, 8, {1, 2, 3, 4}}}});
  WriteFile(
      dir / "p.bmp",
      Bmp({.width = 6, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
  ToolRun a = Wiltool("append " + Q(dir / "a.wil") + " " + Q(dir / "p.bmp") + " " +
                      Q(dir / "p.bmp") + " --xy 70000,-3");
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out, "Appended: 2\nImageCount: 3\n");
  EXPECT_EQ(Wiltool("append-empty " + Q(dir / "a.wil")).out, "ImageCount: 4\n");
  EXPECT_EQ(Wiltool("replace " + Q(dir / "a.wil") + " 0 " + Q(dir / "p.bmp")).exitCode, 0);
  EXPECT_EQ(Wiltool("setxy " + Q(dir / "a.wil") + " 3 -70000 5").exitCode, 0);
  ToolRun list = Wiltool("list " + Q(dir / "a.wil"));
  EXPECT_EQ(list.out,
            "0 8 2 7 8 1080\n1 8 2 4464 -3 1104\n2 8 2 4464 -3 1128\n3 1 1 -4464 5 1152\n");

  ToolRun bad = Wiltool("replace " + Q(dir / "a.wil") + " 9 " + Q(dir / "p.bmp"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "Entry 9 is not in the library\n");
  ToolRun missing = Wiltool("append " + Q(dir / "a.wil") + " " + Q(dir / "none.bmp"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.bmp"), std::string::npos);
}

TEST_F(WiltoolTest, CommandsRunAtOnceOnOneLibraryAllTakeEffect) {
  RawLibrary lib;
  for (int i = 0; i < 200; ++i)
    lib.entries.push_back({64, 64, 0, 0, std::vector<uint8_t>(4096, 9)});
  WriteRawLibrary(dir / "a.wil", lib);
  for (int k = 0; k < 2; ++k) {
    const int w = 40 + 20 * k;
    WriteFile(dir / ("p" + std::to_string(k) + ".bmp"),
              Bmp({.width = w,
                   .height = 30,
                   .depth = 24,
                   .pixels = std::vector<uint8_t>(size_t((3 * w + 3) / 4 * 4) * 30, 0x40)}));
  }
  // Two scripts, each growing and shrinking its own entry, while a third appends.
  std::string script;
  for (int entry : {10, 20}) {
    script += "(for i in 1 2 3 4 5 6; do for p in p1 p0; do " + std::string(WILTOOL_PATH) +
              " replace " + Q(dir / "a.wil") + " " + std::to_string(entry) + " " + Q(dir) +
              "/$p.bmp || echo FAILED; done; done) & ";
  }
  script += "(for i in 1 2 3 4 5 6; do " + std::string(WILTOOL_PATH) + " append " +
            Q(dir / "a.wil") + " " + Q(dir / "p0.bmp") + " >/dev/null || echo FAILED; done) & wait";
  FILE* pipe = popen(script.c_str(), "r");
  std::string out;
  char buf[256];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;

  ToolRun list = Wiltool("list " + Q(dir / "a.wil"));
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = list.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(list.out.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 206u);
  EXPECT_EQ(lines[10].substr(0, 9), "10 40 30 ");
  EXPECT_EQ(lines[20].substr(0, 9), "20 40 30 ");
  EXPECT_EQ(lines[205].substr(0, 10), "205 40 30 ");
  EXPECT_EQ(Wiltool("check " + Q(dir / "a.wil")).exitCode, 0);
}

TEST_F(WiltoolTest, RangeImports) {
  WriteRawLibrary(dir / "a.wil",
                  {.entries = {{4, 1, 7, 8, {1, 2, 3, 4}}, {4, 1, 5, 6, {1, 2, 3, 4}}}});
  fs::create_directories(dir / "in" / "Placements");
  WriteFile(
      dir / "in" / "p.bmp",
      Bmp({.width = 6, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
  const std::string xy = "-3\r\n9\r\n";
  WriteFile(dir / "in" / "Placements" / "p.txt", {xy.begin(), xy.end()});
  const std::string lib = Q(dir / "a.wil"), in = Q(dir / "in");
  struct Step {
    std::string args;
    std::string out;
  };
  for (const Step& step : {
           Step{"import " + lib + " " + in, "Entries: 1\nImageCount: 3\n"},
           Step{"insert " + lib + " " + in + " --at 0 --same-xy 1,2",
                "Entries: 1\nImageCount: 4\n"},
           Step{"number " + lib + " " + in + " --start 2 --end 2", "Entries: 1\nImageCount: 4\n"},
           Step{"import-offsets " + lib + " --same-xy 70000,-1 --start 3 --end 3",
                "Entries: 1\nImageCount: 4\n"},
       }) {
    const ToolRun r = Wiltool(step.args);
    EXPECT_EQ(r.exitCode, 0) << step.args << ": " << r.err;
    EXPECT_EQ(r.out, step.out) << step.args;
  }
  EXPECT_EQ(Wiltool("list " + lib).out,
            "0 8 2 1 2 1080\n1 4 1 7 8 1104\n2 8 2 -3 9 1116\n3 8 2 4464 -1 1140\n");

  // Pictures by entry number, whatever the letter case of their names; a missing one blanks
  // its entry and is named. A folder that is missing or holds too few bitmaps changes nothing.
  fs::create_directories(dir / "num");
  fs::copy_file(dir / "in" / "p.bmp", dir / "num" / "000001.BMP");
  const auto before = ReadFile(dir / "lib.wil");
  for (const std::string& refused : {"import-pictures " + lib + " " + Q(dir / "none"),
                                     "import-pictures " + lib + " " + Q(dir / "num"),
                                     "import-offsets " + lib + " " + Q(dir / "none")}) {
    const ToolRun r = Wiltool(refused + " --start 0 --end 1");
    EXPECT_EQ(r.exitCode, 1) << refused;
    EXPECT_NE(r.err.find(refused.find("none") != std::string::npos ? "no such folder" : "fewer"),
              std::string::npos)
        << r.err;
  }
  EXPECT_EQ(ReadFile(dir / "lib.wil"), before);
  fs::copy_file(dir / "in" / "p.bmp", dir / "num" / "unrelated.bmp");
  const ToolRun pictures =
      Wiltool("import-pictures " + lib + " " + Q(dir / "num") + " --start 0 --end 1");
  EXPECT_EQ(pictures.exitCode, 0) << pictures.err;
  EXPECT_NE(pictures.err.find("000000.bmp: cannot be read"), std::string::npos) << pictures.err;
  EXPECT_EQ(Wiltool("list " + lib).out.substr(0, 26), "0 4 1 1 2 1080\n1 8 2 7 8 1");

  // One picture before entry 1, then blank it and take entries 3..4 out.
  EXPECT_EQ(Wiltool("insert-one " + lib + " 1 " + Q(dir / "in" / "p.bmp") + " --xy 4,5").out,
            "Entries: 1\nImageCount: 5\n");
  EXPECT_EQ(Wiltool("list " + lib).out.substr(15, 15), "1 8 2 4 5 1092\n");
  EXPECT_EQ(Wiltool("blank " + lib + " --start 1 --end 1").out, "Entries: 1\nImageCount: 5\n");
  EXPECT_EQ(Wiltool("remove " + lib + " --start 3 --end 4").out, "Entries: 2\nImageCount: 3\n");
  EXPECT_EQ(Wiltool("list " + lib).out, "0 4 1 1 2 1080\n1 4 1 4 5 1092\n2 8 2 7 8 1104\n");

  const ToolRun bad = Wiltool("number " + lib + " " + in + " --start 3 --end 9");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(Wiltool("number " + lib + " " + in).exitCode, 2);
}

TEST_F(WiltoolTest, NewLibrary) {
  fs::create_directories(dir / "in");
  WriteFile(
      dir / "in/a.bmp",
      Bmp({.width = 6, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
  ToolRun r = Wiltool("new " + Q(dir / "in") + " " + Q(dir / "n.wil") + " --same-xy 70000,-3");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Entries: 1\n");
  EXPECT_EQ(Wiltool("list " + Q(dir / "n.wil")).out, "0 8 2 4464 -3 1080\n");
  ToolRun bad = Wiltool("new " + Q(dir / "in") + " " + Q(dir / "m.wil") + " --palette bmp");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("no colour table"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(dir / "m.wil"));
  // A bare name in the working folder, over a data file left without its index.
  WriteFile(dir / "n5.wil", std::vector<uint8_t>(100, 1));
  r = Run("cd", Q(dir) + " && " + WILTOOL_PATH + " new in n5.wil");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Wiltool("list " + Q(dir / "n5.wil")).out, "0 8 2 0 0 1080\n");

  // Other layouts: --type, or a name ending in .wis; a name and type that disagree are refused.
  r = Wiltool("new " + Q(dir / "in") + " " + Q(dir / "t2.wil") + " --type 2 --same-xy 1,2");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Wiltool("list " + Q(dir / "t2.wil")).out, "0 8 2 1 2 56\n");
  EXPECT_EQ(Wiltool("info " + Q(dir / "t2.wil")).out.substr(0, 12), "FileType: 2\n");
  r = Wiltool("new " + Q(dir / "in") + " " + Q(dir / "n.wis"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("no Hair.wil"), std::string::npos) << r.err;
  EXPECT_EQ(Wiltool("info " + Q(dir / "n.wis")).out.substr(0, 12), "FileType: 3\n");
  EXPECT_EQ(Wiltool("check " + Q(dir / "n.wis")).exitCode, 0);
  struct Refused {
    const char* args;
    int exitCode;
    const char* says;
  };
  for (const Refused c : {Refused{"x.wis --type 0", 1, "read as a .wis library"},
                          Refused{"x.wil --type 3", 1, "must end in"},
                          Refused{"x.wil --type 2 --colors 256", 1, "65536 colours"},
                          Refused{"x.wil --type 4", 2, "--type takes"}}) {
    const ToolRun refused = Wiltool("new " + Q(dir / "in") + " " + Q(dir) + "/" + c.args);
    EXPECT_EQ(refused.exitCode, c.exitCode) << c.args;
    EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.args << ": " << refused.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.wis"));
  EXPECT_FALSE(fs::exists(dir / "x.wil"));
}

TEST_F(WiltoolTest, ConvertRepairCompactAndPngExport) {
  WriteRawLibrary(dir / "a.wil",
                  {.entries = {{4, 1, 7, 8, {1, 2, 3, 4}}, {4, 2, 0, -1, {5, 6, 7, 8, 0, 0, 1, 1}}},
                   .gapAfterEntry = 3});
  ToolRun c = Wiltool("convert " + Q(dir / "a.wil") + " " + Q(dir / "b.wil") + " --type 2");
  EXPECT_EQ(c.exitCode, 0) << c.err;
  EXPECT_EQ(c.out, "Entries: 2\n");
  const ToolRun list = Wiltool("list " + Q(dir / "b.wil"));
  EXPECT_EQ(list.out, "0 4 1 7 8 56\n1 4 2 0 -1 89\n");
  ToolRun again = Wiltool("convert " + Q(dir / "a.wil") + " " + Q(dir / "b.wil") + " --type 1");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
  again = Wiltool("convert " + Q(dir / "a.wil") + " " + Q(dir / "b.wil") + " --type 1 --force");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Wiltool("info " + Q(dir / "b.wil")).out.substr(0, 12), "FileType: 1\n");
  // Bare names in the working folder, over a data file left without its index; then an index
  // that is a link into another folder, which only the new library's name may be blamed for.
  WriteFile(dir / "n5.wil", std::vector<uint8_t>(100, 1));
  const std::string inDir = Q(dir) + " && " + WILTOOL_PATH;
  again = Run("cd", inDir + " convert a.wil n5.wil --type 0 --force");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Wiltool("list " + Q(dir / "n5.wil")).out, "0 4 1 7 8 1080\n1 4 2 0 -1 1092\n");
  fs::create_directories(dir / "elsewhere");
  fs::rename(dir / "n5.WIX", dir / "elsewhere/n5.WIX");
  fs::create_symlink(dir / "elsewhere/n5.WIX", dir / "n5.WIX");
  again = Run("cd", inDir + " convert a.wil n5.wil --type 0 --force");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err.rfind("n5.wil: ", 0), 0u) << again.err;
  EXPECT_NE(again.err.find("different folders"), std::string::npos) << again.err;

  ToolRun k = Wiltool("compact " + Q(dir / "a.wil"));
  EXPECT_EQ(k.exitCode, 0) << k.err;
  EXPECT_EQ(k.out, "Saved: 6 bytes\n");
  EXPECT_EQ(Wiltool("compact " + Q(dir / "a.wil")).out, "Saved: 0 bytes\n");

  fs::remove(dir / "a.WIX");
  ToolRun r = Wiltool("repair " + Q(dir / "a.wil"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Entries found: 2 (in stored order)\nIndex slots: 2, 0 of them kept from the "
            "old index\nUnread: 0 bytes from offset 1108\n");
  EXPECT_EQ(Wiltool("list " + Q(dir / "a.wil")).out, "0 4 1 7 8 1080\n1 4 2 0 -1 1092\n");
  ToolRun wis = Wiltool("repair " + Q(dir / "x.wis"));
  EXPECT_EQ(wis.exitCode, 1);
  // A .wis file with 4 bytes between its one entry and its table.
  WriteFile(dir / "g.wis", Bytes()
                               .zeros(512)
                               .u8(0)
                               .zeros(3)
                               .i16(4)
                               .i16(1)
                               .i16(0)
                               .i16(0)
                               .u32(0x01020304)
                               .zeros(4)
                               .i32(512)
                               .i32(16)
                               .i32(0)
                               .i32(0)
                               .i32(532)
                               .i32(0)
                               .data);
  EXPECT_EQ(Wiltool("compact " + Q(dir / "g.wis")).out, "Saved: 4 bytes\n");
  EXPECT_EQ(fs::file_size(dir / "g.wis"), 552u);
  EXPECT_EQ(Wiltool("compact " + Q(dir / "g.wis")).out, "Saved: 0 bytes\n");
  EXPECT_EQ(Wiltool("list " + Q(dir / "g.wis")).out, "0 4 1 0 0 512\n");

  ToolRun e = Wiltool("export " + Q(dir / "a.wil") + " " + Q(dir / "png") + " --format png");
  EXPECT_EQ(e.exitCode, 0) << e.err;
  const std::vector<uint8_t> png = ReadFile(dir / "png/000001.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_TRUE(fs::exists(dir / "png/Placements/000001.txt"));
  // The export imports back as a range, with its offsets.
  const std::string a = Wiltool("list " + Q(dir / "a.wil")).out;
  const int entries = int(std::count(a.begin(), a.end(), '\n'));
  e = Wiltool("import " + Q(dir / "a.wil") + " " + Q(dir / "png"));
  EXPECT_EQ(e.exitCode, 0) << e.err;
  const std::string both = Wiltool("list " + Q(dir / "a.wil")).out;
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = both.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(both.substr(at, end - at));
  }
  ASSERT_EQ(int(lines.size()), 2 * entries);
  for (int k = 0; k < entries; ++k) {
    // "index width height x y offset": the same offsets (x and y) as the entry exported.
    const auto xy = [](const std::string& line) {
      std::istringstream in(line);
      int index, width, height, x, y;
      in >> index >> width >> height >> x >> y;
      return std::make_pair(x, y);
    };
    EXPECT_EQ(xy(lines[size_t(entries + k)]), xy(lines[size_t(k)])) << k;
  }
}

TEST_F(WiltoolTest, UsageErrors) {
  for (const char* args :
       {"", "bogus", "info", "export a.wil", "export a.wil out --start x", "setxy a.wil 0 1",
        "append a.wil p.bmp --xy 5", "export a.wil out --format gif", "convert a.wil b.wil",
        "convert a.wil b.wil --type 4", "convert a.wil b.wil --type 0 --colors 16", "repair",
        "compact a.wil b.wil"}) {
    ToolRun r = Wiltool(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("usage: wiltool"), std::string::npos) << args;
  }
}

// A rewrite gives the new files all that says who may use the old ones.
TEST_F(WiltoolTest, ARemoveKeepsWhoMayUseTheLibrary) {
  RawLibrary library{.fileType = 1};
  for (uint8_t i = 0; i < 6; ++i) library.entries.push_back({4, 1, 0, 0, {i, 2, 3, 4}});
  WriteRawLibrary(dir / "lib.wil", library);
  for (const char* name : {"lib.wil", "lib.WIX"}) {
    if (!GiveSharedAccess(dir / name)) GTEST_SKIP() << "no access lists or attributes here";
  }
  const std::string data = AccessOf(dir / "lib.wil"), index = AccessOf(dir / "lib.WIX");
  ASSERT_NE(data.find("user:daemon:rw-"), std::string::npos) << data;
  ASSERT_NE(data.find("user.note=\"kept\""), std::string::npos) << data;
  const ToolRun r = Wiltool("remove " + Q(dir / "lib.wil") + " --start 1 --end 2");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Entries: 2\nImageCount: 4\n");
  EXPECT_EQ(AccessOf(dir / "lib.wil"), data);
  EXPECT_EQ(AccessOf(dir / "lib.WIX"), index);
}
