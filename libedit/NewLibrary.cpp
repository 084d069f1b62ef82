#include "NewLibrary.h"

#include <cstring>
#include <optional>

#include "ByteIO.h"
#include "ConvertLibrary.h"
#include "EntryPicture.h"
#include "LayoutWriter.h"
#include "LibraryRewrite.h"
#include "MadeAhead.h"
#include "PathText.h"
#include "System.h"
#include "SystemPalette.h"
#include "WilFormat.h"

namespace libedit {

namespace fs = std::filesystem;
using namespace imagelib;

fs::path IndexFileFor(const fs::path& dataFile) {
  return dataFile.parent_path() /
         filesafe::PathFromText(FileBaseName(filesafe::PathText(dataFile.filename())) + ".WIX");
}

NewLibraryResult BuildNewLibrary(const fs::path& folder, const fs::path& dataFile,
                                 const NewLibraryOptions& options, const Progress& progress,
                                 const std::atomic<bool>* stop) {
  NewLibraryResult result;
  fs::path current = folder;
  std::error_code ec;
  const bool existed =
      filesafe::sys::StatusOf(dataFile, false, ec) || !filesafe::sys::IsMissing(ec);
  try {
    current = dataFile;
    TLayoutShape shape;
    shape.fileType = options.fileType;
    shape.colors = options.colors.value_or(options.fileType == 2 ? 65536 : 256);
    if (const char* why = TLayoutWriter::RefusalOf(shape)) {
      throw filesafe::Error(TR_TEXT("libedit", "This library cannot be made: %1"), why);
    }
    const bool wis = shape.fileType == 3;
    if (NamesWisLibrary(dataFile) != wis) {
      if (wis)
        throw filesafe::Error(TR_TEXT("libedit", "A .wis library's name must end in \".wis\""));
      throw filesafe::Error(TR_TEXT("libedit",
                                    "A name ending in \".wis\" is read as a .wis library, not "
                                    "as FileType %1"),
                            shape.fileType);
    }
    // What stands under the new files' names must be files that a library may replace.
    std::vector<fs::path> targets{dataFile};
    if (!wis) targets.push_back(IndexFileFor(dataFile));
    for (const fs::path& file : targets) {
      current = file;
      const auto st = filesafe::sys::StatusOf(file, true, ec);
      if (st && st->folder) {
        throw filesafe::Error(TR_TEXT("libedit", "It is a folder, not a library file"));
      }
      if (st && !st->regular) throw filesafe::Error(TR_TEXT("libedit", "It is not a regular file"));
    }
    current = folder;
    const std::vector<fs::path> pictures = PictureList(folder);
    if (pictures.empty()) {
      throw filesafe::Error(
          TR_TEXT("libedit", "The folder holds no bitmaps (*.bmp): no library was made"));
    }
    ColorTable palette = SystemPalette();
    if (options.paletteFromFirstBitmap) {
      if (pictures.empty())
        throw filesafe::Error(
            TR_TEXT("libedit", "The folder holds no bitmap to take the palette from"));
      current = pictures.front();
      TDIB first;
      first.LoadFromFile(current);
      if (first.Empty() || first.BitDepth() > 8) {
        throw filesafe::Error(TR_TEXT("libedit",
                                      "This bitmap has no colour table to take the palette from "
                                      "(it is not 8 bits or fewer a pixel)"));
      }
      palette = first.ImageColorTable();
    }
    if (wis) {
      if (const auto hair = HairPaletteBeside(dataFile)) {
        palette = *hair;
      } else {
        result.warning = {TR_TEXT("libedit",
                                  "There is no Hair.wil beside %1: its readers take its colours "
                                  "from the Hair.wil they find there"),
                          dataFile};
      }
    }
    shape.palette = palette;
    std::optional<OffsetFiles> offsetFiles;
    if (!options.sameOffsets) offsetFiles.emplace(folder);
    const int total = int(pictures.size());
    const auto offsetsOf = [&](const fs::path& picture) {
      return options.sameOffsets ? *options.sameOffsets : offsetFiles->Read(picture);
    };

    if (shape.fileType != 0 || shape.colors != 256) {
      // Entries in the layout's own encoding; a picture too small to be one is the blank.
      const int format = shape.colors == 256 ? wpf8Bit : wpf16Bit;
      current = dataFile;
      TLayoutWriter writer(dataFile, shape);
      current = folder;
      MadeAhead<std::optional<TEntryPixels>> made(
          palette, pictures.size(),
          [&](size_t i, NearestColor& nearest) -> std::optional<TEntryPixels> {
            TDIB picture;
            picture.LoadFromFile(pictures[i]);
            const OffsetPair at = offsetsOf(pictures[i]);
            if (picture.Width() < 2 || picture.Height() < 2) return std::nullopt;
            const TDIB entry = PrepareEntryPicture(picture, format, nearest.Table(), &nearest);
            return EntryPixelsOf(entry, at.x, at.y);
          });
      for (int i = 0; i < total; ++i) {
        current = pictures[i];
        if (stop && stop->load())
          throw filesafe::Error(TR_TEXT("libedit", "Stopped before this bitmap"));
        if (progress) progress(i, total);
        const std::optional<TEntryPixels> entry = made.Take();
        writer.AddSlot(entry ? writer.WriteEntry(*entry) : writer.WriteBlank());
        ++result.entries;
      }
      current = dataFile;
      writer.Commit();
      if (progress) progress(total, total);
      return result;
    }

    current = dataFile;
    LibraryRewrite rewrite(dataFile, IndexFileFor(dataFile));
    current = folder;
    std::vector<uint8_t> header = TemplateDataFile();
    for (int i = 0; i < 256; ++i) {
      uint8_t* e = header.data() + kDataHeaderSize + 4 * i;
      e[0] = palette[i].blue, e[1] = palette[i].green, e[2] = palette[i].red, e[3] = 0;
    }
    rewrite.Data().Append(header.data(), header.size());
    const std::vector<uint8_t> indexHeader = TemplateIndexFile();
    rewrite.Index().Append(indexHeader.data(), indexHeader.size());

    MadeAhead<std::vector<uint8_t>> records(
        palette, pictures.size(), [&](size_t i, NearestColor& nearest) {
          TDIB picture;
          picture.LoadFromFile(pictures[i]);
          const OffsetPair at = offsetsOf(pictures[i]);
          if (picture.Width() < 2 || picture.Height() < 2) {
            const uint8_t black = 0;
            return EntryRecord(0, 1, 1, 1, 1, &black, 1);
          }
          const TDIB entry = PrepareEntryPicture(picture, wpf8Bit, nearest.Table(), &nearest);
          return EntryRecord(0, int16_t(entry.Width()), int16_t(entry.Height()), at.x, at.y,
                             entry.PixelBuffer(), entry.ImageSize());
        });
    for (int i = 0; i < total; ++i) {
      current = pictures[i];
      if (stop && stop->load())
        throw filesafe::Error(TR_TEXT("libedit", "Stopped before this bitmap"));
      if (progress) progress(i, total);
      const std::vector<uint8_t> record = records.Take();
      const uint64_t offset = rewrite.Data().Size();
      if (offset + record.size() > uint64_t(INT32_MAX)) {
        throw filesafe::Error(
            TR_TEXT("libedit", "The library would pass 2 GB: its index holds 32-bit offsets"));
      }
      rewrite.Data().Append(record.data(), record.size());
      uint8_t slot[4];
      filesafe::StoreU32(slot, uint32_t(offset));
      rewrite.Index().Append(slot, 4);
      ++result.entries;
    }
    uint8_t count[4];
    filesafe::StoreU32(count, uint32_t(total));
    rewrite.Data().WriteAt(44, count, 4);
    rewrite.Index().WriteAt(44, count, 4);
    current = dataFile;
    rewrite.Commit();
    if (progress) progress(total, total);
  } catch (const std::exception& e) {
    result.ok = false;
    result.entries = 0;
    result.warning = {};
    result.error = filesafe::MessageOf(e);
    if (result.error.Text().find(filesafe::PathText(current)) == std::string::npos) {
      result.error = {TR_TEXT("libedit", "%1: %2"), current, result.error};
    }
    // A library that never came to be leaves no lock file for its name.
    if (!existed) {
      try {
        if (auto lock = LibraryLock::TryAcquire(dataFile)) lock->RemoveIfNoLibrary(dataFile);
      } catch (const std::exception&) {
        // the lock file stays, as after any other writer
      }
    }
  }
  return result;
}

}  // namespace libedit
