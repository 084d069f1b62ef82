#include "ExportRange.h"

#include <cstdio>

#include "EditShared.h"
#include "FileNames.h"
#include "PathText.h"
#include "PngWrite.h"

namespace libedit {

namespace fs = std::filesystem;

std::string EntryFileName(int k, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%.6d%s", k, extension);
  return name;
}

ExportResult ExportRange(imagelib::TWIL& wil, const fs::path& folder, int start, int end,
                         const Progress& progress, const std::atomic<bool>* stop,
                         ExportFormat format) {
  const char* extension = format == ExportFormat::Png ? ".png" : ".bmp";
  ExportResult result;
  if (start < 0) start = 0;
  if (end >= wil.ListedCount()) end = wil.ListedCount() - 1;
  const int total = end >= start ? end - start + 1 : 0;
  fs::path current;
  try {
    current = folder;
    fs::create_directories(folder);
    current = imagelib::FindIgnoringCase(folder / "Placements");
    fs::create_directory(current);
    const fs::path placements = current;
    const imagelib::TEntryWalk walk(wil);
    for (int k = start; k <= end; ++k) {
      if (stop && stop->load()) {
        result.ok = false;
        result.error = {TR_TEXT("libedit", "Stopped before %1"), EntryFileName(k, extension)};
        return result;
      }
      if (progress) progress(k - start, total);
      current = folder / filesafe::PathFromText(EntryFileName(k, extension));
      if (const imagelib::TDIB* picture = wil.GetBitmap(k)) {
        if (format == ExportFormat::Png) {
          imagelib::SavePngFile(*picture, current);
        } else {
          picture->SaveToFile(current);
        }
      }
      current = placements / filesafe::PathFromText(EntryFileName(k, ".txt"));
      WriteOffsetFile(current, wil.px, wil.py);
      ++result.exported;
    }
    if (progress) progress(total, total);
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = filesafe::MessageOf(e);
    if (result.error.Text().find(filesafe::PathText(current)) == std::string::npos) {
      result.error = {TR_TEXT("libedit", "%1: %2"), current, result.error};
    }
  }
  return result;
}

}  // namespace libedit
