#pragma once
// The cropper's batch run, shared by the window and spritecrop: each file read, scanned (or
// given the box), cropped and saved over itself or copied elsewhere, in the files' order. The
// next files are read and cropped on other threads while the ones before them are saved; saves
// are put on the disk in batches, and a file is reported only once it is there. No Qt.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CropPicture.h"

namespace crop {

// What a run crops with, fixed when it starts.
struct TRunSettings {
  bool scan = true;  // else the custom box
  std::string border = "4";
  int colour = 0;  // the scan colour's list position
  TPoint box;      // the custom box's width and height
  // The custom box's centre; none: the centre of the first file that can be read and has
  // pixels.
  std::optional<TPoint> centre;
  // A file that cannot be read or cropped is passed over and reported, instead of ending the
  // run there.
  bool skipDamaged = false;
};

struct TRunFile {
  std::filesystem::path source;
  // Where the result goes: the source itself, or a copy elsewhere (its folder is made, and a
  // file with nothing to crop is copied as it is).
  std::filesystem::path target;
};

// What became of one file.
struct TRunReport {
  enum class Kind {
    Cropped,    // its result is on the disk in place
    Unchanged,  // nothing to crop: left as it is (its copy on the disk)
    Skipped,    // could not be read or cropped, and was passed over
    Failed,     // could not be read, cropped or saved: left as it was
  };
  size_t index = 0;
  Kind kind = Kind::Cropped;
  std::pair<TPoint, TPoint> box;  // Cropped
  TPicture picture;               // Cropped: the result; Unchanged: the file's picture
  std::exception_ptr error;       // Skipped, Failed
};

struct TRunEvents {
  // Asked before each file is handled; true ends the run there, between files.
  std::function<bool(size_t index)> stop;
  // Told on the caller's thread, once for each file handled.
  std::function<void(const TRunReport&)> report;
};

struct TRunResult {
  size_t cropped = 0, unchanged = 0, skipped = 0, failed = 0;
  // Every file cropped, unchanged or skipped; a file that failed, and those not reached, are
  // not.
  std::vector<bool> handled;
  // Where the run ended before its last file: stopped before it, or at its error (a file it
  // could not read or crop where skipping is not chosen, or the first save that failed; the
  // files after it are not cropped, though those whose saves were on their way when it failed
  // may be in place, and reported so).
  std::optional<size_t> stoppedBefore;
  std::optional<size_t> endedAt;
  std::exception_ptr error;  // with endedAt
};

// Runs the files in order on the caller's thread, their reading and cropping on `threads`
// more. Nothing throws out of it but a failure of the run itself (threads that cannot start).
TRunResult RunCrop(std::span<const TRunFile> files, TRunSettings settings, const TRunEvents& events,
                   unsigned threads);

}  // namespace crop
