#include "ConvertLibrary.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "ByteIO.h"
#include "FileNames.h"
#include "FileStamp.h"
#include "LayoutWriter.h"
#include "NewLibrary.h"
#include "PathText.h"
#include "SystemPalette.h"

namespace libedit {

namespace fs = std::filesystem;
using namespace imagelib;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
  const auto sa = filesafe::StampOf(a), sb = filesafe::StampOf(b);
  return sa && sb && sa->device == sb->device && sa->id == sb->id;
}

// The editor's own empty entry, which every layout writes as its blank.
bool IsEditorBlank(const TDIB& picture, int px, int py) {
  if (picture.Width() != 1 || picture.Height() != 1 || px != 1 || py != 1) return false;
  const RGB c = picture.PixelColor(0, 0);
  return c.r == 0 && c.g == 0 && c.b == 0;
}

// A decoded entry's pixels in the target's colours.
class ColorMapper {
 public:
  ColorMapper(int32_t colors, const ColorTable& palette)
      : sixteen_(colors == 65536), palette_(palette), nearest_(palette, 256) {}

  TEntryPixels Map(const TDIB& picture) {
    TEntryPixels e;
    e.width = picture.Width();
    e.height = picture.Height();
    e.values.resize(size_t(e.width) * size_t(e.height));
    const int depth = picture.BitDepth();
    const bool sameTable = depth == 8 && picture.ImageColorTable() == palette_;
    if (depth == 8 && (sixteen_ || !sameTable)) Remap(picture.ImageColorTable());
    std::vector<RGB> colors(static_cast<size_t>(e.width));
    for (int y = 0; y < e.height; ++y) {
      const uint8_t* row = picture.ScanLine(y);
      uint16_t* out = e.values.data() + size_t(y) * size_t(e.width);
      if (depth == 8 && sixteen_) {
        for (int x = 0; x < e.width; ++x) out[x] = to565_[row[x]];
      } else if (depth == 8) {
        for (int x = 0; x < e.width; ++x) out[x] = sameTable ? row[x] : toIndex_[row[x]];
      } else if (depth == 16 && sixteen_ && picture.ImageMasks() == kMasks565) {
        for (int x = 0; x < e.width; ++x) out[x] = filesafe::LoadU16(row + 2 * x);
      } else {
        picture.RowColors(y, colors);
        for (int x = 0; x < e.width; ++x) {
          out[x] = sixteen_ ? uint16_t(PackRGB(kMasks565, colors[size_t(x)]))
                            : nearest_.Find(colors[size_t(x)]);
        }
      }
    }
    return e;
  }

 private:
  void Remap(const ColorTable& table) {
    if (mapped_ && table == mappedFrom_) return;
    for (int i = 0; i < 256; ++i) {
      const RGB c{table[i].red, table[i].green, table[i].blue};
      to565_[i] = uint16_t(PackRGB(kMasks565, c));
      toIndex_[i] = sixteen_ ? 0 : nearest_.Find(c);
    }
    mappedFrom_ = table;
    mapped_ = true;
  }
  bool sixteen_;
  ColorTable palette_;
  NearestColor nearest_;
  bool mapped_ = false;
  ColorTable mappedFrom_{};
  std::array<uint16_t, 256> to565_{};
  std::array<uint8_t, 256> toIndex_{};
};

}  // namespace

bool NamesWisLibrary(const fs::path& p) {
  const std::string name = filesafe::PathText(p.filename());
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".wis") == 0;
}

std::optional<ColorTable> HairPaletteBeside(const fs::path& wis) {
  const fs::path folder = wis.has_parent_path() ? wis.parent_path() : fs::path(".");
  const fs::path hair = FindIgnoringCase(folder / "Hair.wil");
  std::error_code ec;
  if (!fs::is_regular_file(hair, ec)) return std::nullopt;
  const FileStream f = FileStream::Open(hair, FileStream::Mode::ReadOnly);
  std::array<uint8_t, 1024> bytes{};
  f.ReadAt(56, bytes.data(), bytes.size());
  return ColorTableFromBytes(bytes);
}

bool ConvertTargetExists(const fs::path& dest) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dest, ec))) return true;
  if (NamesWisLibrary(dest)) return false;
  return fs::exists(fs::symlink_status(FindIgnoringCase(IndexFileFor(dest)), ec));
}

ConvertResult ConvertLibrary(TWIL& src, const fs::path& dest, const ConvertOptions& options,
                             const Progress& progress, const std::atomic<bool>* stop) {
  ConvertResult result;
  auto fail = [&](filesafe::Message m) {
    result.ok = false;
    result.entries = 0;
    result.error = std::move(m);
    return result;
  };
  if (!src.IsOpen()) return fail({TR_TEXT("libedit", "No library is open")});
  if (const filesafe::Message problem = src.IndexProblem(); !problem.empty()) {
    return fail(
        {TR_TEXT("libedit", "%1. Repair the index before converting the library."), problem});
  }
  TLayoutShape shape;
  shape.fileType = options.fileType;
  const bool srcIs16 = src.FileType == 2 || (src.FileType < 2 && src.PixelFormat() != wpf8Bit);
  shape.colors = options.colors.value_or(options.fileType == 2   ? 65536
                                         : options.fileType == 3 ? 256
                                         : srcIs16               ? 65536
                                                                 : 256);
  if (const char* why = TLayoutWriter::RefusalOf(shape)) {
    return fail({TR_TEXT("libedit", "This conversion cannot be made: %1"), why});
  }
  if (NamesWisLibrary(dest) != (shape.fileType == 3)) {
    if (shape.fileType == 3) {
      return fail({TR_TEXT("libedit", "A .wis library's name must end in \".wis\": %1"), dest});
    }
    return fail({TR_TEXT("libedit",
                         "A name ending in \".wis\" is read as a .wis library, not as "
                         "FileType %2: %1"),
                 dest, shape.fileType});
  }
  const fs::path destIndex = FindIgnoringCase(IndexFileFor(dest));
  for (const fs::path& own : {src.DataPath(), src.IndexPath()}) {
    if (SameFile(dest, own) || (shape.fileType != 3 && SameFile(destIndex, own))) {
      return fail(
          {TR_TEXT("libedit", "%1 is the library being converted: it is not written over"), dest});
    }
  }
  if (!options.replace && ConvertTargetExists(dest)) {
    result.destExists = true;
    return fail({TR_TEXT("libedit", "%1 exists; it is replaced only when asked"), dest});
  }

  const bool srcHasPalette =
      src.FileType == 3 || (src.FileType < 2 && src.PixelFormat() == wpf8Bit);
  std::optional<ColorTable> palette;
  if (shape.fileType == 3) {
    palette = HairPaletteBeside(dest);
    if (!palette) {
      result.warning = {TR_TEXT("libedit",
                                "There is no Hair.wil beside %1: its readers take its colours "
                                "from the Hair.wil they find there"),
                        dest};
    }
  }
  if (!palette) palette = options.palette;
  if (!palette && srcHasPalette) palette = src.PaletteTable();
  if (!palette) palette = SystemPalette();
  shape.palette = *palette;

  // What a failure is about: the new library, or the source while an entry of it is read.
  fs::path current = dest;
  try {
    const int32_t n = src.ListedCount();
    TLayoutWriter writer(dest, shape);
    ColorMapper mapper(shape.colors, shape.palette);
    std::unordered_map<int32_t, int32_t> written;  // a source record once, however many slots
    const TEntryWalk walk(src);
    const auto& offsets = src.EntryOffsets();
    for (int32_t i = 0; i < n; ++i) {
      if (stop && stop->load())
        throw filesafe::Error(TR_TEXT("libedit", "Stopped before entry %1"), i);
      if (progress) progress(i, n);
      const int32_t from = offsets[size_t(i)];
      const bool noRecord = src.FileType == 2 && from <= 0;
      if (const auto found = written.find(from); found != written.end() && !noRecord) {
        writer.AddSlot(found->second);
        continue;
      }
      current = src.DataPath();
      const TDIB& picture = src.DecodeEntry(i);
      const TDecodeStatus status = src.LastDecodeStatus();
      if (status != TDecodeStatus::Empty && status != TDecodeStatus::Ok) {
        throw filesafe::Error(TR_TEXT("libedit",
                                      "Entry %1 cannot be read whole (it is damaged "
                                      "or larger than its layout shows)"),
                              i);
      }
      current = dest;
      int32_t at;
      if (status == TDecodeStatus::Empty || IsEditorBlank(picture, src.px, src.py)) {
        at = writer.WriteBlank();
      } else {
        TEntryPixels e = mapper.Map(picture);
        e.x = int16_t(src.px);
        e.y = int16_t(src.py);
        at = writer.WriteEntry(e);
      }
      writer.AddSlot(at);
      if (!noRecord) written.emplace(from, at);
      ++result.entries;
    }
    writer.Commit();
    result.entries = n;
    if (progress) progress(n, n);
  } catch (const std::exception& e) {
    return fail({TR_TEXT("libedit", "%1: %2"), current, filesafe::MessageOf(e)});
  }
  return result;
}

}  // namespace libedit
