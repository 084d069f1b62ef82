#pragma once
// Importing a folder into a range of the open library: pictures with their offsets (added
// at the end, inserted before an entry, or numbered over a range), pictures only, or
// offsets only. Pictures and rewrites go through TWIL::RewriteRange, so a run that fails or
// is stopped leaves the library as it was.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EditShared.h"
#include "ExportRange.h"
#include "PictureFileKinds.h"
#include "mywil.h"

namespace libedit {

enum class ImportMethod { AddToEnd, Insert, Number };

// A refusal that callers word their own way; the error text says it too.
enum class ImportRefusal { None, TooFewPictures };

struct ImportResult {
  bool ok = true;
  bool stopped = false;
  ImportRefusal refusal = ImportRefusal::None;
  int entries = 0;                      // entries written
  filesafe::Message error;              // why it failed, naming the file
  std::vector<std::string> unreadable;  // pictures stored as 4 x 1 black entries instead
  int offsetFiles = 0;                  // offset files read (ImportOffsetsOnly from a folder)
};

// The folder's bitmaps in name order (Number: the first end - start + 1 of them), with
// offsets from their offset files in "Placements" (none: 0, 0) or `sameOffsets`. Every
// offset file is read before anything is written.
// With `readForeign`, the program's reader of pictures other than bitmaps, the folder's
// "*.png" files are pictures too (an export as PNG imports back).
ImportResult ImportPicturesWithOffsets(imagelib::TWIL& wil, const std::filesystem::path& folder,
                                       ImportMethod method, int start, int end,
                                       std::optional<OffsetPair> sameOffsets,
                                       const Progress& progress = {},
                                       const std::atomic<bool>* stop = nullptr,
                                       imagelib::ForeignPictureReader readForeign = nullptr);

// The picture of each entry k of start..end from FOLDER/%.6d.bmp (any letter case), each
// entry keeping its offsets; a missing or unreadable bitmap makes that entry 4 x 1 black.
// Refused, with nothing written, when the folder cannot be listed or holds fewer bitmaps
// than the range has entries.
// With `readForeign`, FOLDER/%.6d.png where there is no such bitmap.
ImportResult ImportPicturesOnly(imagelib::TWIL& wil, const std::filesystem::path& folder, int start,
                                int end, const Progress& progress = {},
                                const std::atomic<bool>* stop = nullptr,
                                imagelib::ForeignPictureReader readForeign = nullptr);

// The offsets of each entry k of start..end from FOLDER/%.6d.txt (any letter case; none:
// 0, 0), or `sameOffsets` for all. Every offset file is read before anything is written;
// without `sameOffsets` a folder that cannot be listed is refused. One rewrite: all the
// offsets change or none.
// How many of the entries start..end have an offset file FOLDER/%.6d.txt (any letter case):
// ImportOffsetsOnly gives the others 0, 0. Throws when the folder cannot be listed.
int CountOffsetFiles(const std::filesystem::path& folder, int start, int end);

ImportResult ImportOffsetsOnly(imagelib::TWIL& wil, const std::filesystem::path& folder, int start,
                               int end, std::optional<OffsetPair> sameOffsets,
                               const Progress& progress = {},
                               const std::atomic<bool>* stop = nullptr);

// One picture inserted before entry `index`, with offsets (x, y).
ImportResult InsertPicture(imagelib::TWIL& wil, int index, const imagelib::TDIB& picture, int16_t x,
                           int16_t y);

// Entries start..end taken out; the later ones move forward.
ImportResult RemoveRange(imagelib::TWIL& wil, int start, int end, const Progress& progress = {},
                         const std::atomic<bool>* stop = nullptr);

// Entries start..end made 4 x 1 black (the palette colour nearest black), each keeping its
// offsets.
ImportResult BlankRange(imagelib::TWIL& wil, int start, int end, const Progress& progress = {},
                        const std::atomic<bool>* stop = nullptr);

}  // namespace libedit
