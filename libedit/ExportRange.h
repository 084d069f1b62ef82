#pragma once
// Writes a range of a library's entries out as numbered bitmaps with offset files,
// the form the imports and the new-library build read back.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "mywil.h"

namespace libedit {

struct ExportResult {
  bool ok = true;
  int exported = 0;   // entries whose picture and offset file were written
  filesafe::Message error;  // why it stopped, naming the file
};

// Called before each entry with (done so far, total).
using Progress = std::function<void(int done, int total)>;

// The pictures' file kind: bitmaps as the entries hold them, or PNG with black transparent.
enum class ExportFormat { Bmp, Png };

// "%.6d.bmp" and "Placements/%.6d.txt" for entry k.
std::string EntryFileName(int k, const char* extension);

// Exports entries start..end of an open library into `folder` (created when missing).
// start below 0 becomes 0 and end past the last entry the index lists becomes that
// entry; an empty range
// writes nothing. Existing files are replaced. A stop request ends it between entries.
ExportResult ExportRange(imagelib::TWIL& wil, const std::filesystem::path& folder, int start,
                         int end, const Progress& progress = {},
                         const std::atomic<bool>* stop = nullptr,
                         ExportFormat format = ExportFormat::Bmp);

}  // namespace libedit
