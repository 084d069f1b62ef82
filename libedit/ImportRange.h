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
#include "mywil.h"

namespace libedit {

enum class ImportMethod { AddToEnd, Insert, Number };

struct ImportResult {
  bool ok = true;
  bool stopped = false;
  int entries = 0;                      // entries written
  std::string error;                    // why it failed, naming the file
  std::vector<std::string> unreadable;  // pictures stored as 4 x 1 black entries instead
};

// The folder's bitmaps in name order (Number: the first end - start + 1 of them), with
// offsets from their offset files in "Placements" (none: 0, 0) or `sameOffsets`. Every
// offset file is read before anything is written.
ImportResult ImportPicturesWithOffsets(imagelib::TWIL& wil, const std::filesystem::path& folder,
                                       ImportMethod method, int start, int end,
                                       std::optional<OffsetPair> sameOffsets,
                                       const Progress& progress = {},
                                       const std::atomic<bool>* stop = nullptr);

// The picture of each entry k of start..end from FOLDER/%.6d.bmp, each entry keeping its
// offsets; a missing or unreadable bitmap makes that entry 4 x 1 black.
ImportResult ImportPicturesOnly(imagelib::TWIL& wil, const std::filesystem::path& folder, int start,
                                int end, const Progress& progress = {},
                                const std::atomic<bool>* stop = nullptr);

// The offsets of each entry k of start..end from FOLDER/%.6d.txt (none: 0, 0), or
// `sameOffsets` for all; written in place. Every offset file is read before any is written.
ImportResult ImportOffsetsOnly(imagelib::TWIL& wil, const std::filesystem::path& folder, int start,
                               int end, std::optional<OffsetPair> sameOffsets,
                               const Progress& progress = {},
                               const std::atomic<bool>* stop = nullptr);

// Entries start..end taken out; the later ones move forward.
ImportResult RemoveRange(imagelib::TWIL& wil, int start, int end, const Progress& progress = {},
                         const std::atomic<bool>* stop = nullptr);

// Entries start..end made 4 x 1 black (the palette colour nearest black), each keeping its
// offsets.
ImportResult BlankRange(imagelib::TWIL& wil, int start, int end, const Progress& progress = {},
                        const std::atomic<bool>* stop = nullptr);

}  // namespace libedit
