#pragma once
// A new library from every bitmap of a folder, in name order, built beside the target and
// put in place only when complete, in any layout: FileType 0 or 1 (256 or 65536 colours),
// FileType 2 (65536) or a .wis file (256, on the palette of the Hair.wil beside it).

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "EditShared.h"
#include "ExportRange.h"

namespace libedit {

struct NewLibraryOptions {
  std::optional<OffsetPair> sameOffsets;  // one pair for all; otherwise each offset file
  bool paletteFromFirstBitmap = false;    // the first bitmap's colour table, else the system one
  int fileType = 0;                       // 0, 1, 2 or 3 (.wis: the name must end in ".wis")
  std::optional<int32_t> colors;          // 256 or 65536; unset: 65536 for FileType 2, else 256
};

struct NewLibraryResult {
  bool ok = true;
  int entries = 0;
  filesafe::Message error;    // why it failed, naming the file; nothing was put in place then
  filesafe::Message warning;  // made, but with something the user should know
};

// The index file that goes with a data file: same folder, the base name, ".WIX".
std::filesystem::path IndexFileFor(const std::filesystem::path& dataFile);

NewLibraryResult BuildNewLibrary(const std::filesystem::path& folder,
                                 const std::filesystem::path& dataFile,
                                 const NewLibraryOptions& options, const Progress& progress = {},
                                 const std::atomic<bool>* stop = nullptr);

}  // namespace libedit
