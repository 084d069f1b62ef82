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

namespace {

// The folder made (with the ones it lies in, when `withParents`), or an error naming it.
void MakeFolder(const fs::path& folder, bool withParents) {
  std::error_code ec;
  if (withParents) {
    fs::create_directories(folder, ec);
  } else {
    fs::create_directory(folder, ec);
  }
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    throw filesafe::Error(TR_TEXT("libedit", "Cannot make the folder \"%1\": %2"), folder,
                          ec.message());
  }
}

}  // namespace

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
    MakeFolder(folder, true);
    current = imagelib::FindIgnoringCase(folder / "Placements");
    MakeFolder(current, false);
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
