#include "CropRun.h"

#include <map>
#include <system_error>

#include "CropFiles.h"
#include "CropText.h"
#include "InOrder.h"
#include "Message.h"
#include "PathText.h"

namespace crop {

namespace fs = std::filesystem;

namespace {

// What one file comes to, worked out without writing anything but the folder of its copy:
// the bytes its target gets (none when it stays as it is), or why it failed.
struct Outcome {
  std::optional<std::vector<uint8_t>> bytes;
  std::optional<std::pair<TPoint, TPoint>> box;  // none: nothing to crop
  TPicture picture;
  std::exception_ptr error;
};

// The box a picture is cropped to, or none when it holds nothing to crop.
std::optional<std::pair<TPoint, TPoint>> Box(const TPicture& picture, const TRunSettings& s) {
  if (picture.Empty()) return std::nullopt;
  if (s.scan) return ScanBox(picture, s.border, s.colour).box;
  const TPoint c = *s.centre, half{s.box.x / 2, s.box.y / 2};
  return std::pair{TPoint{c.x - half.x, c.y - half.y}, TPoint{c.x + half.x, c.y + half.y}};
}

Outcome CropOne(const TRunFile& file, const TRunSettings& s) {
  Outcome o;
  try {
    const bool copy = file.target != file.source;
    if (copy) {
      std::error_code ec;
      fs::create_directories(file.target.parent_path(), ec);
      if (ec || !fs::is_directory(file.target.parent_path(), ec)) {
        throw TCropError(CROP_TEXT("AutoUnit", "Cannot create folder %1"),
                         {filesafe::PathText(file.target.parent_path())});
      }
    }
    TPicture picture = LoadBitmapFile(file.source);
    o.box = Box(picture, s);
    if (!o.box) {
      // Left as it is; a copy keeps the sequence of frames complete.
      if (copy) o.bytes = ReadFileBytes(file.source);
      o.picture = std::move(picture);
      return o;
    }
    o.picture = CropToBox(picture, o.box->first, o.box->second);
    o.bytes = BmpBytes(o.picture);
  } catch (...) {
    o.error = std::current_exception();
  }
  return o;
}

// The custom box's centre where none is given: that of the first file that can be read and
// has pixels. Files that cannot be read fail again, and are reported, in their turn.
std::optional<TPoint> FirstCentre(std::span<const TRunFile> files) {
  for (const TRunFile& file : files) {
    try {
      const TPicture picture = LoadBitmapFile(file.source);
      if (!picture.Empty()) return TPoint{picture.Width() / 2, picture.Height() / 2};
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

}  // namespace

TRunResult RunCrop(std::span<const TRunFile> files, TRunSettings settings, const TRunEvents& events,
                   unsigned threads) {
  TRunResult result;
  result.handled.assign(files.size(), false);
  if (!settings.scan && !settings.centre) {
    settings.centre = FirstCentre(files);
    if (!settings.centre) settings.centre = TPoint{};  // no file has pixels: none is cropped
  }
  const auto tell = [&](const TRunReport& report) {
    if (events.report) events.report(report);
  };

  // A save that fails ends the run at its file: the disk refused it, and the files after it
  // are left as they are rather than met by the same refusal one after another.
  std::map<fs::path, size_t> byTarget;
  std::optional<size_t> saveFailedAt;
  std::exception_ptr saveError;
  TSaveBatch saves([&](const fs::path& file, const filesafe::Message& error) {
    const auto found = byTarget.find(file);
    const size_t i = found != byTarget.end() ? found->second : files.size();
    TRunReport report{i, TRunReport::Kind::Failed, {}, {}, nullptr};
    report.error = std::make_exception_ptr(filesafe::Error(error));
    ++result.failed;
    if (!saveFailedAt) {
      saveFailedAt = i;
      saveError = report.error;
    }
    tell(report);
  });

  imagelib::InOrder<Outcome> crops(files.size(), threads, 16,
                                   [&](size_t i, unsigned) { return CropOne(files[i], settings); });
  for (size_t i = 0; i < files.size() && !saveFailedAt; ++i) {
    if (events.stop && events.stop(i)) {
      result.stoppedBefore = i;
      break;
    }
    Outcome o = crops.Take();
    if (o.error) {
      saves.Flush();  // the files before it are reported first
      if (saveFailedAt) break;
      TRunReport report{i, TRunReport::Kind::Skipped, {}, {}, o.error};
      if (!settings.skipDamaged) {
        report.kind = TRunReport::Kind::Failed;
        ++result.failed;
        result.endedAt = i;
        result.error = o.error;
        tell(report);
        break;
      }
      ++result.skipped;
      result.handled[i] = true;
      tell(report);
      continue;
    }
    TRunReport report{i, o.box ? TRunReport::Kind::Cropped : TRunReport::Kind::Unchanged,
                      o.box.value_or(std::pair<TPoint, TPoint>{}), std::move(o.picture), nullptr};
    const auto handled = [&result, &tell](const TRunReport& r) {
      ++(r.kind == TRunReport::Kind::Cropped ? result.cropped : result.unchanged);
      result.handled[r.index] = true;
      tell(r);
    };
    if (!o.bytes) {
      handled(report);
      continue;
    }
    byTarget[files[i].target] = i;
    // Reported once it is on the disk in place.
    saves.Add(*o.bytes, files[i].target,
              [handled, report = std::move(report)] { handled(report); });
  }
  saves.Flush();
  if (saveFailedAt) {
    result.stoppedBefore.reset();
    result.endedAt = saveFailedAt;
    result.error = saveError;
  }
  return result;
}

}  // namespace crop
