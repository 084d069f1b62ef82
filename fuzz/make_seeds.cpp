// Writes the seed corpora: small libraries of every layout, bitmaps of every kind and tables.
#include <cctype>
#include <filesystem>
#include <string>

#include "../fuzz/FuzzInput.h"
#include "Commit.h"
#include "LibraryBuilder.h"
#include "ParadoxBuilder.h"

using namespace fixtures;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path out = argv[1];
  const fs::path tmp = out / "tmp";
  fs::create_directories(out / "wil");
  fs::create_directories(out / "bmp");
  fs::create_directories(out / "paradox");
  fs::create_directories(tmp);
  int n = 0;
  auto seed = [&](const char* corpus, const std::vector<uint8_t>& bytes) {
    WriteFile(out / corpus / ("seed" + std::to_string(n++)), bytes);
  };
  auto library = [&](const fs::path& data, const fs::path& second, fuzzinput::Layout layout) {
    seed("wil", fuzzinput::Pack(layout, ReadFile(data), ReadFile(second)));
  };

  RawEntry e8{4, 2, 1, -1, {1, 2, 3, 4, 5, 6, 7, 8}};
  RawEntry e16{2, 1, 0, 0, {0, 0xF8, 0xE0, 0x07}};
  for (int type : {0, 1}) {
    WriteRawLibrary(tmp / "a.wil", {.fileType = type, .entries = {e8, e8, {1, 1, 1, 1, {0}}}});
    library(tmp / "a.wil", tmp / "a.WIX", fuzzinput::kWilWithIndex);
    WriteRawLibrary(tmp / "a.wil", {.fileType = type, .colorCount = 0x10000, .entries = {e16}});
    library(tmp / "a.wil", tmp / "a.WIX", fuzzinput::kWilWithIndex);
  }
  WriteRleLibrary(tmp / "a.wil",
                  {{.width = 3, .height = 2, .stream = RleStream({{1, 2, 3}, {4, 5, 6}}, true)},
                   {.empty = true},
                   {.width = 2, .height = 1, .stream = {0, 8, 0xC0, 1, 0xC1, 3, 1, 2, 3}}},
                  1);
  library(tmp / "a.wil", tmp / "a.WIX", fuzzinput::kWilWithIndex);
  WriteWis(tmp / "a.wis",
           {{.width = 4, .height = 2, .data = {1, 2, 3, 4, 5, 6, 7, 8}},
            {.runLength = true, .width = 3, .height = 2, .data = {4, 9, 0, 2, 20, 21}}});
  WriteHair(tmp / "Hair.wil", TestPalette());
  library(tmp / "a.wis", tmp / "Hair.wil", fuzzinput::kWis);

  seed("bmp", Bmp({.width = 3, .height = 2, .depth = 8, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}}));
  seed("bmp", Bmp({.width = 3, .height = -2, .depth = 24, .pixels = std::vector<uint8_t>(24, 9)}));
  seed("bmp", Bmp({.width = 2,
                   .height = 1,
                   .depth = 16,
                   .compression = 3,
                   .masks = {0xF800, 0x07E0, 0x001F},
                   .pixels = {1, 2, 3, 4}}));
  seed("bmp", Bmp({.width = 2,
                   .height = 1,
                   .depth = 32,
                   .headerSize = 124,
                   .compression = 3,
                   .masks = {0xFF0000, 0xFF00, 0xFF},
                   .pixels = std::vector<uint8_t>(8, 7)}));
  seed("bmp",
       Bmp({.width = 4, .height = 3, .depth = 8, .compression = 1, .pixels = {3, 7, 0, 0, 0, 3, 1,
                                                                              2, 3, 0, 0, 0, 0, 2,
                                                                              1, 0, 2, 9, 0, 1}}));
  seed("bmp", Bmp({.width = 5,
                   .height = 1,
                   .depth = 4,
                   .compression = 2,
                   .pixels = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}}));
  seed("bmp", Bmp({.width = 9,
                   .height = 1,
                   .depth = 1,
                   .headerSize = 12,
                   .colors = {{{0, 0, 0}}, {{255, 255, 255}}},
                   .pixels = {0x80, 0x80, 0, 0}}));
  // Masks other than 8-8-8 and 5-5-5 / 5-6-5, scaled on reading.
  seed("bmp", Bmp({.width = 2,
                   .height = 1,
                   .depth = 32,
                   .compression = 3,
                   .masks = {0x3FF00000, 0xFFC00, 0x3FF},
                   .pixels = {0, 4, 0xF0, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF}}));
  seed("bmp", Bmp({.width = 2,
                   .height = 1,
                   .depth = 32,
                   .headerSize = 124,
                   .compression = 3,
                   .masks = {0xFF000000, 0xFF0000, 0xFF00},
                   .pixels = {0xFF, 3, 2, 1, 0, 0, 0, 0}}));
  seed("bmp", Bmp({.width = 2,
                   .height = 1,
                   .depth = 16,
                   .compression = 3,
                   .masks = {0xF00, 0xF0, 0xF},
                   .pixels = {0xF1, 0x08, 0xFF, 0x0F}}));
  // Run-length pictures at the widest an entry takes, and one wider.
  for (int32_t width : {32764, 32765}) {
    seed(
        "bmp",
        Bmp({.width = width, .height = 1, .depth = 8, .compression = 1, .pixels = {255, 3, 0, 1}}));
  }
  auto table = [&](const std::vector<uint8_t>& db, const std::vector<uint8_t>& mb) {
    seed("paradox", fuzzinput::Pack(fuzzinput::kTable, db, mb));
  };
  for (PxTable t : {MagicTable(), MonsterTable(), StdItemsTable()}) {
    table(ParadoxBytes(t), {});
    t.versionId = 4;  // the short header without a code page
    t.blockKiB = 1;
    table(ParadoxBytes(t), {});
  }
  // The tables the database engine wrote, where they are beside the project: every field
  // type, memo files, keyed tables and their indexes. Memo files too large to mutate quickly are
  // left out.
  const fs::path samples = PARADOX_SAMPLES_DIR;
  if (fs::is_directory(samples)) {
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (ext != ".DB") continue;
      // The second file: the memo file, or else a keyed table's index.
      std::vector<uint8_t> second;
      for (const char* companion : {".px", ".PX", ".mb", ".MB"}) {
        const fs::path path = fs::path(entry.path()).replace_extension(companion);
        if (fs::exists(path) && fs::file_size(path) <= 64 * 1024) second = ReadFile(path);
      }
      table(ReadFile(entry.path()), second);
      // And with each secondary index's records as the second file.
      for (const auto& beside : fs::directory_iterator(entry.path().parent_path())) {
        std::string x = beside.path().extension().string();
        for (char& c : x) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (beside.path().stem() == entry.path().stem() && x.size() == 4 && x[1] == 'X') {
          table(ReadFile(entry.path()), ReadFile(beside.path()));
        }
      }
    }
  }
  PxTable types;
  types.fields = {{"A", kPxAlpha, 3},    {"D", kPxDate, 4},       {"N", kPxNumber, 8},
                  {"C", kPxCurrency, 8}, {"B", kPxLogical, 1},    {"M", kPxMemo, 12},
                  {"T", kPxTime, 4},     {"TS", kPxTimestamp, 8}, {"AI", kPxAutoInc, 4},
                  {"BCD", kPxBcd, 2},    {"Y", kPxBytes, 2}};
  types.records = {{PxAlpha("abc"),
                    PxLong(730120),
                    PxDouble(-2.5),
                    PxDouble(3),
                    PxLogical(true),
                    PxAlpha("memo"),
                    PxLong(1000),
                    PxDouble(6.3e13),
                    PxLong(1),
                    PxBcd("-1.25", 2),
                    {1, 2}},
                   {}};
  table(ParadoxBytes(types), {});

  fs::create_directories(out / "commit");
  const auto marker = [&](const std::string& text) {
    seed("commit", std::vector<uint8_t>(text.begin(), text.end()));
  };
  marker(
      filesafe::CommitMarkerText({{".Magic.DB.writing-1", "Magic.DB", ".Magic.DB.writing-1", 12, 7},
                                  {".magic.px.writing-2", "magic.px", ".magic.px.writing-2", 13, 0},
                                  {"", "../dst/Magic.X02", "../dst/.Magic.X02.removed-3", 0, 9}}));
  marker(filesafe::CommitMarkerText({{"a\\b\nc", "lib.wil", "a\\b\nc", 1, 2}}));
  // As earlier writers left them.
  marker("lib.wil.rewrite-data-1\nlib.wil\ninode 5\nlib.wil.rewrite-index-2\nlib.WIX\ninode 6\n");
  marker(".Magic.DB.writing-1\nMagic.DB\n.Magic.PX.writing-2\nMagic.PX\n");
  fs::remove_all(tmp);
  return 0;
}
