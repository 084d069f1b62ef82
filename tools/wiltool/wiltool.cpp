// wiltool: the image library core as a command-line program, for scripts and checks.
// Exit 0 on success, 1 on failure, 2 on a usage error.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "LongRun.h"

#include "ConvertLibrary.h"
#include "DIB.h"
#include "EntryPicture.h"
#include "ExportRange.h"
#include "ForeignPictures.h"
#include "ImportRange.h"
#include "LibraryRepair.h"
#include "NewLibrary.h"
#include "PathText.h"
#include "PictureFileKinds.h"
#include "System.h"
#include "mywil.h"

namespace {

using filesafe::PathFromText;

// A picture file as the imports read it.
imagelib::TDIB LoadPicture(const std::string& path) {
  return imagelib::LoadPictureFile(PathFromText(path), ReadForeignPicture);
}

using imagelib::TWIL;

using cli::Args;
using cli::UsageError;

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return value;
}

// A number as text, stored as its low 16 bits (70000 becomes 4464).
int16_t Offset16(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty()) throw UsageError{"not a number: " + text};
  return int16_t(uint16_t(uint64_t(value)));
}

std::optional<int> IntOption(const Args& args, const std::string& option) {
  const auto text = args.Value(option);
  if (!text) return std::nullopt;
  const auto v = ParseInt(*text);
  if (!v) throw UsageError{"not a number: " + *text};
  return v;
}

// --type and --colors, as new and convert take them, into `options` where given.
template <typename Options>
void ReadLayoutOptions(const Args& args, Options& options) {
  if (const auto type = IntOption(args, "--type")) {
    if (*type < 0 || *type > 3) throw UsageError{"--type takes 0, 1, 2 or 3"};
    options.fileType = *type;
  }
  if (const auto colors = IntOption(args, "--colors")) {
    if (*colors != 256 && *colors != 65536) throw UsageError{"--colors takes 256 or 65536"};
    options.colors = *colors;
  }
}

// The value of --xy: two numbers X,Y, each stored as its low 16 bits.
std::optional<libedit::OffsetPair> XyOption(const Args& args) {
  const auto pair = args.Value("--xy");
  if (!pair) return std::nullopt;
  const size_t comma = pair->find(',');
  if (comma == std::string::npos) throw UsageError{"--xy needs X,Y"};
  return libedit::OffsetPair{Offset16(pair->substr(0, comma)), Offset16(pair->substr(comma + 1))};
}

// The value of --same-xy.
std::optional<libedit::OffsetPair> SameXyOption(const Args& args) {
  const auto pair = args.Value("--same-xy");
  if (!pair) return std::nullopt;
  return libedit::ParseOffsetPair(*pair);
}

// A path the command reads that is not there, or not the kind of thing it needs, named in
// English as the user gave it (the editor's own words for it are its window's); nothing when
// it is fine or wrong in another way, which reading it then tells.
std::optional<std::string> Missing(const std::string& path, const char* what) {
  std::error_code ec;
  const auto st = filesafe::sys::StatusOf(PathFromText(path), true, ec);
  const bool folder = std::strcmp(what, "folder") == 0;
  if (!st) {
    return filesafe::sys::IsMissing(ec) ? std::optional(path + ": no such " + what) : std::nullopt;
  }
  // A library that is no file the library's reader names itself.
  if (folder && !st->folder) return path + ": not a folder";
  return std::nullopt;
}

// The folder a new file would go in, when that folder is missing.
std::optional<std::string> MissingFolderOf(const std::string& file) {
  const std::filesystem::path folder = PathFromText(file).parent_path();
  return folder.empty() ? std::nullopt : Missing(filesafe::PathText(folder), "folder");
}

// Opens LIB or says why not; false when it is not a library.
bool OpenLibrary(TWIL& wil, const std::string& name) {
  if (const auto missing = Missing(name, "file")) {
    std::cerr << *missing << "\n";
    return false;
  }
  bool missing = false;
  wil.OnWarning = [&](const filesafe::Message& text) {
    std::cerr << text << "\n";
    missing = true;
  };
  wil.FileName = name;
  wil.FollowChanges = true;  // a command names entries of the library as it is when it runs
  wil.Open();
  if (!wil.IsOpen()) {
    if (!missing) std::cerr << name << ": Protected or damaged file!\n";
    return false;
  }
  if (const filesafe::Message problem = wil.IndexProblem(); !problem.empty()) {
    std::cerr << problem << "\n";
  }
  return true;
}

// A message about the library that names it, as every message names what is wrong.
std::string Named(const TWIL& wil, const filesafe::Message& message) {
  const std::string text = message.Text();
  return text.find(wil.FileName) == std::string::npos ? wil.FileName + ": " + text : text;
}

// Opens LIB for a change, or says why it cannot be changed; the library's refusal comes
// before anything else the command reads is looked at.
bool OpenForChange(TWIL& wil, const std::string& name) {
  if (!OpenLibrary(wil, name)) return false;
  if (const filesafe::Message refusal = wil.WriteRefusal(); !refusal.empty()) {
    std::cerr << Named(wil, refusal) << "\n";
    return false;
  }
  return true;
}

const char* LayoutName(const TWIL& wil) {
  switch (wil.FileType) {
    case 0:
      return "ZEV2 Format(1)";
    case 1:
      return "ZEV2 Format(2)";
    case 2:
      return wil.OffSet == 0 ? "EI3 Format(1)" : "EI3 Format(2)";
    default:
      return "WIS";
  }
}

int Info(const Args& args) {
  if (args.positional.size() != 1) throw UsageError{"info takes one library"};
  TWIL wil;
  if (!OpenLibrary(wil, args.positional[0])) return 1;
  std::printf("FileType: %d\nLayout: %s\nOffSet: %d\nImageCount: %d\nFileColorCount: %d\n",
              wil.FileType, LayoutName(wil), wil.OffSet, wil.ImageCount, wil.FileColorCount);
  return 0;
}

int List(const Args& args) {
  if (args.positional.size() != 1) throw UsageError{"list takes one library"};
  TWIL wil;
  if (!OpenLibrary(wil, args.positional[0])) return 1;
  const auto& offsets = wil.EntryOffsets();
  const imagelib::TEntryWalk walk(wil);
  for (int32_t i = 0; i < wil.ListedCount(); ++i) {
    wil.DecodeEntry(i);
    std::printf("%d %d %d %d %d %d\n", i, wil.Width, wil.Height, wil.px, wil.py, offsets[i]);
  }
  return 0;
}

void PrintIndexes(const char* what, const std::vector<int32_t>& indexes) {
  std::printf("%s: %zu", what, indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) std::printf(i ? " %d" : " (%d", indexes[i]);
  std::printf(indexes.empty() ? "\n" : ")\n");
}

int Check(const Args& args) {
  if (args.positional.size() != 1) throw UsageError{"check takes one library"};
  TWIL wil;
  if (!OpenLibrary(wil, args.positional[0])) return 1;
  // Entries past the index's table have nothing to decode; a damaged count may claim
  // billions of them, so they are counted, not visited.
  const int32_t listed = wil.ListedCount();
  int64_t empty = 0;
  std::vector<int32_t> damaged, overLimit;
  const imagelib::TEntryWalk walk(wil);
  for (int32_t i = 0; i < listed; ++i) {
    wil.DecodeEntry(i);
    switch (wil.LastDecodeStatus()) {
      case imagelib::TDecodeStatus::Empty:
        ++empty;
        break;
      case imagelib::TDecodeStatus::Damaged:
        damaged.push_back(i);
        break;
      case imagelib::TDecodeStatus::OverLimit:
        overLimit.push_back(i);
        break;
      default:
        break;
    }
  }
  const int64_t unlisted = int64_t(wil.ImageCount) - listed;
  std::printf("Entries: %d\nEmpty: %lld\n", wil.ImageCount, (long long)empty);
  PrintIndexes("Damaged", damaged);
  PrintIndexes("Over size limit", overLimit);
  if (unlisted > 0) {
    std::printf("Without index offset: %lld (from %d)\n", (long long)unlisted, listed);
  }
  return damaged.empty() && wil.IndexProblem().empty() ? 0 : 1;
}

int Export(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  const std::optional<int> start = IntOption(args, "--start"), end = IntOption(args, "--end");
  libedit::ExportFormat format = libedit::ExportFormat::Bmp;
  if (const auto kind = args.Value("--format")) {
    if (*kind != "bmp" && *kind != "png") throw UsageError{"--format takes bmp or png"};
    format = *kind == "png" ? libedit::ExportFormat::Png : libedit::ExportFormat::Bmp;
  }
  if (positional.size() != 2) throw UsageError{"export takes a library and a folder"};
  if (start && end && *start > *end) {
    std::cerr << "--start " << *start << " is after --end " << *end << ": nothing to export\n";
    return 1;
  }
  TWIL wil;
  if (!OpenLibrary(wil, positional[0])) return 1;
  if (wil.ListedCount() == 0 && !wil.IndexProblem().empty()) return 1;  // nothing to read
  cli::LongRun run("wiltool", "Exporting");
  const auto result = libedit::ExportRange(wil, PathFromText(positional[1]), start.value_or(0),
                                           end.value_or(wil.ListedCount() - 1), run.Progress(),
                                           run.StopFlag(), format);
  if (!result.ok && run.Stopped()) {
    return run.ReportStopped(std::to_string(result.exported) + " entries were exported");
  }
  if (!result.ok) {
    std::cerr << result.error << "\n";
    return 1;
  }
  std::printf("Exported: %d\n", result.exported);
  return 0;
}

const char* CompressionName(uint32_t c) {
  switch (c) {
    case imagelib::biRLE8:
      return "RLE8";
    case imagelib::biRLE4:
      return "RLE4";
    case imagelib::biBitfields:
      return "bitfields";
    default:
      return "none";
  }
}

int Picture(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  const std::optional<std::string> to = args.Value("--to");
  if (positional.size() != 1) throw UsageError{"picture takes one file"};
  try {
    imagelib::TDIB dib = LoadPicture(positional[0]);
    std::printf("Width: %d\nHeight: %d\nDepth: %d\nCompression: %s\n", dib.Width(), dib.Height(),
                dib.Empty() ? 0 : dib.BitDepth(), CompressionName(dib.Compression()));
    if (to) {
      // Each pixel's colour as the imports take it into an entry, whatever the masks it was
      // read with (24-bit images are made with 8-8-8 masks only).
      dib.SetChannelMasks(imagelib::kMasks888);
      dib.SetBitDepth(24);
      dib.SaveToFile(PathFromText(*to));
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

int Append(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  const libedit::OffsetPair at = XyOption(args).value_or(libedit::OffsetPair{});
  const int16_t x = at.x, y = at.y;
  if (positional.size() < 2) throw UsageError{"append takes a library and pictures"};
  TWIL wil;
  if (!OpenForChange(wil, positional[0])) return 1;
  // Every picture is read before the change, so one that cannot be read changes nothing.
  std::vector<imagelib::TDIB> pictures;
  for (size_t i = 1; i < positional.size(); ++i) {
    pictures.push_back(LoadPicture(positional[i]));
  }
  // One change: all the pictures land, or none.
  if (!wil.AppendPictures(pictures, x, y)) {
    std::cerr << Named(wil, wil.LastError()) << "\n";
    return 1;
  }
  std::printf("Appended: %zu\nImageCount: %d\n", positional.size() - 1, wil.ImageCount);
  return 0;
}

int AppendEmpty(const Args& args) {
  if (args.positional.size() != 1) throw UsageError{"append-empty takes one library"};
  TWIL wil;
  if (!OpenForChange(wil, args.positional[0])) return 1;
  if (!wil.AppendEmpty()) {
    std::cerr << Named(wil, wil.LastError()) << "\n";
    return 1;
  }
  std::printf("ImageCount: %d\n", wil.ImageCount);
  return 0;
}

int Replace(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 3) throw UsageError{"replace takes a library, an index and a picture"};
  const auto index = ParseInt(args[1]);
  if (!index) throw UsageError{"not a number: " + args[1]};
  TWIL wil;
  if (!OpenForChange(wil, args[0])) return 1;
  const imagelib::TDIB picture = LoadPicture(args[2]);
  return wil.ReplacePicture(*index, picture) ? 0 : 1;
}

int SetXY(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 4) throw UsageError{"setxy takes a library, an index, X and Y"};
  const auto index = ParseInt(args[1]);
  if (!index) throw UsageError{"not a number: " + args[1]};
  const int16_t x = Offset16(args[2]), y = Offset16(args[3]);
  TWIL wil;
  if (!OpenForChange(wil, args[0])) return 1;
  wil.SetEntryX(*index, x);
  wil.SetEntryY(*index, y);
  return 0;
}

int New(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  libedit::NewLibraryOptions options;
  options.sameOffsets = SameXyOption(args);
  if (const auto kind = args.Value("--palette")) {
    if (*kind != "system" && *kind != "bmp") throw UsageError{"--palette takes system or bmp"};
    options.paletteFromFirstBitmap = *kind == "bmp";
  }
  if (positional.size() != 2) throw UsageError{"new takes a folder and a library"};
  // Without --type a name ending in .wis makes a .wis library, any other FileType 0.
  options.fileType = libedit::NamesWisLibrary(PathFromText(positional[1])) ? 3 : 0;
  ReadLayoutOptions(args, options);
  for (const auto& missing : {Missing(positional[0], "folder"), MissingFolderOf(positional[1])}) {
    if (missing) {
      std::cerr << *missing << "\n";
      return 1;
    }
  }
  cli::LongRun run("wiltool", "Building");
  const auto result =
      libedit::BuildNewLibrary(PathFromText(positional[0]), PathFromText(positional[1]), options,
                               run.Progress(), run.StopFlag());
  if (!result.ok && run.Stopped()) {
    return run.ReportStopped(positional[1] + " was not written");
  }
  if (!result.ok) {
    std::cerr << result.error << "\n";
    return 1;
  }
  run.ClearProgress();
  if (!result.warning.empty()) std::cerr << result.warning << "\n";
  std::printf("Entries: %d\n", result.entries);
  return 0;
}

// The arguments of the import commands: positionals and the options they take.
struct ImportArgs {
  std::vector<std::string> positional;
  std::optional<int> at, start, end;
  std::optional<libedit::OffsetPair> same;
};

ImportArgs ParseImport(const Args& args) {
  return {args.positional, IntOption(args, "--at"), IntOption(args, "--start"),
          IntOption(args, "--end"), SameXyOption(args)};
}

int ReportImport(const TWIL& wil, const libedit::ImportResult& result) {
  for (const std::string& name : result.unreadable) {
    std::cerr << name << ": cannot be read; stored as a 4 x 1 black entry\n";
  }
  if (!result.ok) {
    std::cerr << Named(wil, result.error) << "\n";
    return 1;
  }
  std::printf("Entries: %d\nImageCount: %d\n", result.entries, wil.ImageCount);
  return 0;
}

// A long edit's outcome: stopped by Ctrl+C, or as ReportImport says it.
int ReportRun(const TWIL& wil, cli::LongRun& run, const libedit::ImportResult& result) {
  if (result.stopped) return run.ReportStopped(wil.FileName + " is as it was");
  run.ClearProgress();
  return ReportImport(wil, result);
}

int InsertOne(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  const libedit::OffsetPair at = XyOption(args).value_or(libedit::OffsetPair{});
  if (positional.size() != 3)
    throw UsageError{"insert-one takes a library, an index and a picture"};
  const auto index = ParseInt(positional[1]);
  if (!index) throw UsageError{"not a number: " + positional[1]};
  TWIL wil;
  if (!OpenForChange(wil, positional[0])) return 1;
  const imagelib::TDIB picture = LoadPicture(positional[2]);
  return ReportImport(wil, libedit::InsertPicture(wil, *index, picture, at.x, at.y));
}

int RemoveOrBlank(const std::string& command, const Args& args) {
  const ImportArgs a = ParseImport(args);
  if (a.positional.size() != 1 || !a.start || !a.end) {
    throw UsageError{command + " takes a library, --start and --end"};
  }
  TWIL wil;
  if (!OpenForChange(wil, a.positional[0])) return 1;
  cli::LongRun run("wiltool", command == "remove" ? "Removing" : "Blanking");
  const auto edit = command == "remove" ? libedit::RemoveRange : libedit::BlankRange;
  return ReportRun(wil, run, edit(wil, *a.start, *a.end, run.Progress(), run.StopFlag()));
}

int Import(const std::string& command, const Args& args) {
  const ImportArgs a = ParseImport(args);
  const bool offsetsOnly = command == "import-offsets";
  const size_t wanted = offsetsOnly && a.same ? 1 : 2;
  if (a.positional.size() != wanted) throw UsageError{command + " takes a library and a folder"};
  const bool range = command == "number" || command == "import-pictures" || offsetsOnly;
  if (range && (!a.start || !a.end)) throw UsageError{command + " needs --start and --end"};
  if (command == "insert" && !a.at) throw UsageError{"insert needs --at"};
  TWIL wil;
  if (!OpenForChange(wil, a.positional[0])) return 1;
  const std::string folder = a.positional.size() > 1 ? a.positional[1] : "";
  if (const auto missing = folder.empty() ? std::nullopt : Missing(folder, "folder")) {
    std::cerr << *missing << "\n";
    return 1;
  }
  cli::LongRun run("wiltool", "Importing");
  using libedit::ImportMethod;
  if (command == "import-pictures") {
    return ReportRun(
        wil, run,
        libedit::ImportPicturesOnly(wil, PathFromText(folder), *a.start, *a.end, run.Progress(),
                                    run.StopFlag(), ReadForeignPicture));
  }
  if (offsetsOnly) {
    return ReportRun(wil, run,
                     libedit::ImportOffsetsOnly(wil, PathFromText(folder), *a.start, *a.end, a.same,
                                                run.Progress(), run.StopFlag()));
  }
  const ImportMethod method = command == "insert"   ? ImportMethod::Insert
                              : command == "number" ? ImportMethod::Number
                                                    : ImportMethod::AddToEnd;
  const int start = command == "insert" ? *a.at : a.start.value_or(0);
  return ReportRun(wil, run,
                   libedit::ImportPicturesWithOffsets(wil, PathFromText(folder), method, start,
                                                      a.end.value_or(start), a.same, run.Progress(),
                                                      run.StopFlag(), ReadForeignPicture));
}

int Repair(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 1) throw UsageError{"repair takes one library"};
  if (const auto missing = Missing(args[0], "file")) {
    std::cerr << *missing << "\n";
    return 1;
  }
  try {
    const imagelib::TRepairResult r = imagelib::RepairIndex(PathFromText(args[0]));
    std::printf("%s\n", imagelib::RepairReport(r).Text().c_str());
  } catch (const std::exception& e) {
    std::cerr << filesafe::MessageOf(e) << "\n";
    return 1;
  }
  return 0;
}

int Compact(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 1) throw UsageError{"compact takes one library"};
  TWIL wil;
  if (!OpenLibrary(wil, args[0])) return 1;
  try {
    const uint64_t saved = wil.Compact();
    std::printf("Saved: %llu bytes\n", (unsigned long long)saved);
  } catch (const std::exception& e) {
    std::cerr << Named(wil, filesafe::MessageOf(e)) << "\n";
    return 1;
  }
  return 0;
}

int Convert(const Args& args) {
  const std::vector<std::string>& positional = args.positional;
  libedit::ConvertOptions options;
  const bool typed = args.Has("--type");
  ReadLayoutOptions(args, options);
  if (const auto palette = args.Value("--palette")) {
    imagelib::TDIB bmp;
    try {
      bmp.LoadFromFile(PathFromText(*palette));
    } catch (const std::exception& e) {
      std::cerr << *palette << ": " << e.what() << "\n";
      return 1;
    }
    if (bmp.Empty() || bmp.BitDepth() > 8) {
      std::cerr << *palette << ": this bitmap has no colour table to take the palette from\n";
      return 1;
    }
    options.palette = bmp.ImageColorTable();
  }
  options.replace = args.Has("--force");
  if (positional.size() != 2 || !typed) throw UsageError{"convert takes SRC DEST --type T"};
  if (const auto missing = MissingFolderOf(positional[1])) {
    std::cerr << *missing << "\n";
    return 1;
  }
  TWIL wil;
  if (!OpenLibrary(wil, positional[0])) return 1;
  cli::LongRun run("wiltool", "Converting");
  const auto result = libedit::ConvertLibrary(wil, PathFromText(positional[1]), options,
                                              run.Progress(), run.StopFlag());
  if (!result.ok && run.Stopped()) return run.ReportStopped(positional[1] + " was not written");
  run.ClearProgress();
  if (!result.ok) {
    std::cerr << result.error << (result.destExists ? " (--force replaces it)" : "") << "\n";
    return 1;
  }
  if (!result.warning.empty()) std::cerr << result.warning << "\n";
  std::printf("Entries: %d\n", result.entries);
  return 0;
}

const cli::Commands& Commands() {
  static const cli::Commands commands(
      {"wiltool", "",
       "wiltool COMMAND ...\n"
       "       wiltool [COMMAND] --help\n"
       "       wiltool --version\n",
       "Offsets are stored as the low 16 bits of the numbers "
       "given.\n",
       36},
      {
          {"info", "LIB", "layout, offset, entry and colour counts", Info},
          {"list", "LIB", "one line per entry: index width height x y offset", List},
          {"check", "LIB", "decode every entry; exit 1 when any is damaged", Check},
          {"export", "LIB DIR [--start N] [--end M] [--format bmp|png]",
           "entries as %.6d.bmp (or .png, black transparent)\nwith Placements/%.6d.txt", Export},
          {"convert", "SRC DEST --type 0|1|2|3 [--colors 256|65536] [--palette BMP] [--force]",
           "a new library of another layout or colour depth;\n--force replaces DEST", Convert},
          {"repair", "LIB", "the index rebuilt from the data file; the old one kept\nas INDEX.old",
           Repair},
          {"compact", "LIB",
           "the library rewritten without the bytes no index slot\n(or .wis table record) lists",
           Compact},
          {"picture", "FILE [--to OUT.bmp]",
           "a picture as the imports read it; --to writes its\ncolours as a 24-bit BMP", Picture},
          {"append", "LIB PICTURE... [--xy X,Y]", "one new entry per picture, in the order given",
           Append},
          {"append-empty", "LIB", "one new empty entry", AppendEmpty},
          {"replace", "LIB INDEX PICTURE", "the picture of entry INDEX; its offsets stay", Replace},
          {"setxy", "LIB INDEX X Y", "the drawing offsets of entry INDEX", SetXY},
          {"new",
           "FOLDER LIB [--same-xy X,Y] [--palette system|bmp] [--type 0|1|2|3] [--colors "
           "256|65536]",
           "a new library from the folder's bitmaps in name order;\n"
           "offsets from Placements/ unless --same-xy; FileType 0\n"
           "(3 for a LIB ending in .wis) unless --type",
           New},
          {"import", "LIB FOLDER [--same-xy X,Y]",
           "the folder's bitmaps and PNG files added at the end, in name\n"
           "order, offsets from FOLDER/Placements unless --same-xy",
           [](const Args& a) { return Import("import", a); }},
          {"insert", "LIB FOLDER --at S [--same-xy X,Y]", "the same, inserted before entry S",
           [](const Args& a) { return Import("insert", a); }},
          {"number", "LIB FOLDER --start S --end E [--same-xy X,Y]",
           "entries S..E replaced by the first E-S+1 bitmaps",
           [](const Args& a) { return Import("number", a); }},
          {"import-pictures", "LIB FOLDER --start S --end E",
           "the picture of each entry k from FOLDER/%.6d.bmp (or .png)",
           [](const Args& a) { return Import("import-pictures", a); }},
          {"import-offsets", "LIB (FOLDER | --same-xy X,Y) --start S --end E",
           "the offsets of each entry k from FOLDER/%.6d.txt",
           [](const Args& a) { return Import("import-offsets", a); }},
          {"insert-one", "LIB INDEX PICTURE [--xy X,Y]", "the picture inserted before entry INDEX",
           InsertOne},
          {"remove", "LIB --start S --end E", "entries S..E taken out; later ones move forward",
           [](const Args& a) { return RemoveOrBlank("remove", a); }},
          {"blank", "LIB --start S --end E", "entries S..E made 4 x 1 black, offsets kept",
           [](const Args& a) { return RemoveOrBlank("blank", a); }},
      });
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  return Commands().Run(cli::Arguments(argc, argv));
}
